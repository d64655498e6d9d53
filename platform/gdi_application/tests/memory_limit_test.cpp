// Bitmaps larger than the memory the process may take fail the documented way: null with
// ERROR_NOT_ENOUGH_MEMORY, and the process goes on.

#include <functional>

#include <gtest/gtest.h>

#include <winddi.h>
#include <windows.h>

#include "address_space_limit.h"

namespace {

BITMAPINFO DibInfo(LONG width, LONG height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

TEST(MemoryLimit, BitmapsBeyondTheLimitFailWithNotEnoughMemory) {
    if (!testing_support::LimitAddressSpace(256 << 20))
        GTEST_SKIP() << "no limit on memory here";
    constexpr LONG kSide = 20000;  // 1.6 GB at 32 bits per pixel
    const BITMAPINFO info = DibInfo(kSide, kSide);
    const struct {
        const char* call;
        std::function<void*()> create;
    } cases[] = {
        {"CreateBitmap", [] { return CreateBitmap(kSide, kSide, 1, 32, nullptr); }},
        {"CreateDIBSection",
         [&] {
             void* bits = nullptr;
             return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
         }},
        {"EngCreateBitmap",
         [] {
             return EngCreateBitmap({kSide, kSide}, 0, BMF_32BPP, BMF_TOPDOWN, nullptr);
         }},
    };
    for (const auto& c : cases) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(c.create(), nullptr) << c.call;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY)) << c.call;
    }
    const HBITMAP small = CreateBitmap(100, 100, 1, 32, nullptr);
    EXPECT_NE(small, nullptr);
    DeleteObject(small);
}

}  // namespace
