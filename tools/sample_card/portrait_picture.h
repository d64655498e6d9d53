// Generated pictures for the sample card: a smooth, portrait-like colour scene and the same
// scene in grey levels, as bottom-up DIBs.
#pragma once

#include <vector>

#include <windows.h>

class DibPicture {
public:
    DibPicture(LONG width, LONG height, WORD bitCount, std::vector<RGBQUAD> colorTable);

    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(header_.data()); }
    const void* Bits() const { return bits_.data(); }
    LONG Width() const { return width_; }
    LONG Height() const { return height_; }

    // The bytes of row y, counted from the top of the picture.
    BYTE* Row(LONG y) { return &bits_[static_cast<size_t>(height_ - 1 - y) * stride_]; }

private:
    LONG width_;
    LONG height_;
    size_t stride_;
    std::vector<BYTE> header_;
    std::vector<BYTE> bits_;
};

// A 24-bit head-and-shoulders scene in front of a graded background.
DibPicture ColourPortrait(LONG width, LONG height);
// The same scene as an 8-bit picture with a 256-level grey colour table.
DibPicture GreyPortrait(LONG width, LONG height);
