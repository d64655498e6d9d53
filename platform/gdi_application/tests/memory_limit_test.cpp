// Bitmaps larger than the memory the process may take fail the documented way: null with
// ERROR_NOT_ENOUGH_MEMORY, and the process goes on.
#include <sys/resource.h>

#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include <winddi.h>
#include <windows.h>

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;  // the sanitizers reserve more address space than any limit
#else
constexpr bool kSanitized = false;
#endif

// Lets the process map at most `headroom` bytes more than it has mapped now.
void LimitAddressSpace(rlim_t headroom) {
    std::ifstream status("/proc/self/statm");
    rlim_t pages = 0;
    status >> pages;
    const rlimit limit{pages * 4096 + headroom, pages * 4096 + headroom};
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
}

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
    if (kSanitized)
        GTEST_SKIP() << "no address-space limit under a sanitizer";
    ASSERT_NO_FATAL_FAILURE(LimitAddressSpace(256 << 20));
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
