// Device-independent bitmaps for drawing tests: a header, a colour table and bits.
#pragma once

#include <cstring>
#include <vector>

#include <windows.h>

class TestDib {
public:
    // A bottom-up DIB of the size and depth whose colour table holds `colors` (COLORREFs),
    // every row holding the same varied bytes.
    TestDib(LONG width, LONG height, WORD bitCount, const std::vector<COLORREF>& colors = {})
        : header_(sizeof(BITMAPINFOHEADER) + colors.size() * sizeof(RGBQUAD)) {
        BITMAPINFOHEADER info{
            sizeof(BITMAPINFOHEADER),          width, height, 1, bitCount, BI_RGB, 0, 0, 0,
            static_cast<DWORD>(colors.size()), 0};
        std::memcpy(header_.data(), &info, sizeof(info));
        for (size_t i = 0; i < colors.size(); ++i) {
            const RGBQUAD quad{GetBValue(colors[i]), GetGValue(colors[i]), GetRValue(colors[i]), 0};
            std::memcpy(&header_[sizeof(info) + i * sizeof(quad)], &quad, sizeof(quad));
        }
        const size_t stride = ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
        bits_.resize(stride * static_cast<size_t>(height));
        for (size_t i = 0; i < bits_.size(); ++i) {
            bits_[i] = static_cast<BYTE>(i % stride * 37);
        }
    }

    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(header_.data()); }
    const void* Bits() const { return bits_.data(); }

private:
    std::vector<BYTE> header_;
    std::vector<BYTE> bits_;
};

inline std::vector<COLORREF> GreyRamp(int entries) {
    std::vector<COLORREF> colors;
    for (int i = 0; i < entries; ++i) {
        const BYTE level = static_cast<BYTE>(i * 255 / (entries - 1));
        colors.push_back(RGB(level, level, level));
    }
    return colors;
}
