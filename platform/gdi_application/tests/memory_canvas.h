// Memory DCs for the application side's tests: a DC drawing on a 24-bit DIB section whose
// pixels tests write and read as rows of letters, and DIB headers with colour tables.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <windows.h>

namespace gdi_test {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// The letters by which tests write pixels; any other colour reads '?'.
constexpr std::pair<COLORREF, char> kLetters[] = {
    {kRed, 'R'}, {kGreen, 'G'}, {kBlue, 'B'}, {kBlack, 'K'}, {kWhite, '.'}};

inline char LetterOf(COLORREF color) {
    for (const auto& [known, letter] : kLetters) {
        if (color == known)
            return letter;
    }
    return '?';
}

inline COLORREF ColorOfLetter(char letter) {
    for (const auto& [color, known] : kLetters) {
        if (letter == known)
            return color;
    }
    return kWhite;
}

inline BITMAPINFO Header(LONG width, LONG height, WORD bitCount) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, bitCount, BI_RGB, 0, 0, 0, 0, 0};
    return info;
}

// A BITMAPINFO with room for a colour table of 256 entries.
struct DibHeader {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];

    DibHeader(LONG width, LONG height, WORD bitCount, std::vector<COLORREF> table = {})
        : header(Header(width, height, bitCount).bmiHeader), colors{} {
        header.biClrUsed = static_cast<DWORD>(table.size());
        for (size_t i = 0; i < table.size(); ++i)
            colors[i] = {GetBValue(table[i]), GetGValue(table[i]), GetRValue(table[i]), 0};
    }
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(this); }
    BITMAPINFO* Info() { return reinterpret_cast<BITMAPINFO*>(this); }
};

inline void Fill(HDC dc, RECT rect, COLORREF color) {
    const HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// A memory DC drawing on a top-down 24-bit DIB section, white or painted from rows of letters.
class Canvas {
public:
    Canvas(LONG width, LONG height)
        : Canvas(std::vector<std::string>(height, std::string(width, '.'))) {}
    explicit Canvas(const std::vector<std::string>& picture)
        : width_(static_cast<LONG>(picture.front().size())) {
        const BITMAPINFO info = Header(width_, -static_cast<LONG>(picture.size()), 24);
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        SelectObject(dc, bitmap);
        for (size_t y = 0; y < picture.size(); ++y) {
            for (size_t x = 0; x < picture[y].size(); ++x) {
                const LONG left = static_cast<LONG>(x), top = static_cast<LONG>(y);
                Fill(dc, {left, top, left + 1, top + 1}, ColorOfLetter(picture[y][x]));
            }
        }
    }
    ~Canvas() {
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    COLORREF At(LONG x, LONG y) const {
        const BYTE* pixel = static_cast<const BYTE*>(bits_) + y * Stride() + x * 3;
        return RGB(pixel[2], pixel[1], pixel[0]);
    }

    // One letter a pixel of row y or column x.
    std::string Row(LONG y, LONG width) const { return Pixels({0, y}, {1, 0}, width); }
    std::string Column(LONG x, LONG height) const { return Pixels({x, 0}, {0, 1}, height); }
    std::vector<std::string> Picture(LONG height) const {
        std::vector<std::string> rows;
        for (LONG y = 0; y < height; ++y)
            rows.push_back(Row(y, width_));
        return rows;
    }

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;

private:
    LONG Stride() const { return (width_ * 3 + 3) / 4 * 4; }
    std::string Pixels(POINT from, POINT step, LONG count) const {
        std::string pixels;
        for (LONG i = 0; i < count; ++i)
            pixels += LetterOf(At(from.x + i * step.x, from.y + i * step.y));
        return pixels;
    }

    LONG width_;
    void* bits_ = nullptr;
};

}  // namespace gdi_test
