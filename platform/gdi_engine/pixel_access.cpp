#include "gdi_engine/pixel_access.h"

#include <cstring>

namespace platform::gdi {
namespace {

const BYTE* ScanLine(const SURFOBJ& surface, LONG y) {
    return static_cast<const BYTE*>(surface.pvScan0) + static_cast<ptrdiff_t>(y) * surface.lDelta;
}

BYTE* ScanLine(SURFOBJ& surface, LONG y) {
    return static_cast<BYTE*>(surface.pvScan0) + static_cast<ptrdiff_t>(y) * surface.lDelta;
}

ULONG ReadSubBytePixel(const BYTE* line, LONG x, ULONG bits) {
    const ULONG perByte = 8 / bits;
    const ULONG shift = 8 - bits * (x % perByte + 1);
    return (line[x / perByte] >> shift) & ((1u << bits) - 1);
}

void WriteSubBytePixel(BYTE* line, LONG x, ULONG bits, ULONG value) {
    const ULONG perByte = 8 / bits;
    const ULONG shift = 8 - bits * (x % perByte + 1);
    const ULONG mask = ((1u << bits) - 1) << shift;
    BYTE& target = line[x / perByte];
    target = static_cast<BYTE>((target & ~mask) | ((value << shift) & mask));
}

// A pixel of kBytes bytes, least significant byte first.
template <ULONG kBytes>
ULONG ReadBytePixel(const BYTE* pixel) {
    ULONG value = 0;
    for (ULONG b = 0; b < kBytes; ++b)
        value |= static_cast<ULONG>(pixel[b]) << (8 * b);
    return value;
}

template <ULONG kBytes>
void WriteBytePixel(BYTE* pixel, ULONG value) {
    for (ULONG b = 0; b < kBytes; ++b)
        pixel[b] = static_cast<BYTE>(value >> (8 * b));
}

// Calls work.template operator()<kBytes>() with the pixel size (1 to 4 bytes) as a constant,
// so that loops over pixels know it.
template <typename Work>
void WithPixelBytes(ULONG bytes, Work work) {
    switch (bytes) {
        case 1:
            return work.template operator()<1>();
        case 2:
            return work.template operator()<2>();
        case 3:
            return work.template operator()<3>();
        default:
            return work.template operator()<4>();
    }
}

// Fills `count` pixels of kBytes bytes each, four pixels (whole 32-bit words) at a time.
template <size_t kBytes>
void FillBytePixels(BYTE* pixels, size_t count, ULONG value) {
    BYTE block[4 * kBytes];
    for (size_t b = 0; b < sizeof(block); ++b)
        block[b] = static_cast<BYTE>(value >> (8 * (b % kBytes)));
    size_t i = 0;
    for (; i + 4 <= count; i += 4)
        std::memcpy(pixels + i * kBytes, block, sizeof(block));
    std::memcpy(pixels + i * kBytes, block, (count - i) * kBytes);
}

}  // namespace

ULONG BitsPerPixel(ULONG format) {
    switch (format) {
        case BMF_1BPP:
            return 1;
        case BMF_4BPP:
            return 4;
        case BMF_8BPP:
            return 8;
        case BMF_16BPP:
            return 16;
        case BMF_24BPP:
            return 24;
        case BMF_32BPP:
            return 32;
        default:
            return 0;
    }
}

ULONG PixelValueMask(ULONG format) {
    const ULONG bits = BitsPerPixel(format);
    return bits >= 32 ? 0xFFFFFFFF : (1u << bits) - 1;
}

LONG AlignedScanBytes(ULONG format, LONG width) {
    const int64_t bits = static_cast<int64_t>(width) * BitsPerPixel(format);
    return static_cast<LONG>((bits + 31) / 32 * 4);
}

bool IsDrawable(const SURFOBJ* surface) {
    return surface && surface->pvScan0 && BitsPerPixel(surface->iBitmapFormat) != 0;
}

void ReadPixels(const SURFOBJ& surface, LONG x, LONG y, LONG count, ULONG* values) {
    const BYTE* line = ScanLine(surface, y);
    const ULONG bits = BitsPerPixel(surface.iBitmapFormat);
    if (bits < 8) {
        for (LONG i = 0; i < count; ++i)
            values[i] = ReadSubBytePixel(line, x + i, bits);
        return;
    }
    const BYTE* pixels = line + static_cast<size_t>(x) * (bits / 8);
    WithPixelBytes(bits / 8, [&]<ULONG kBytes>() {
        for (LONG i = 0; i < count; ++i)
            values[i] = ReadBytePixel<kBytes>(pixels + static_cast<size_t>(i) * kBytes);
    });
}

void WritePixels(SURFOBJ& surface, LONG x, LONG y, LONG count, const ULONG* values) {
    BYTE* line = ScanLine(surface, y);
    const ULONG bits = BitsPerPixel(surface.iBitmapFormat);
    if (bits < 8) {
        for (LONG i = 0; i < count; ++i)
            WriteSubBytePixel(line, x + i, bits, values[i]);
        return;
    }
    BYTE* pixels = line + static_cast<size_t>(x) * (bits / 8);
    WithPixelBytes(bits / 8, [&]<ULONG kBytes>() {
        for (LONG i = 0; i < count; ++i)
            WriteBytePixel<kBytes>(pixels + static_cast<size_t>(i) * kBytes, values[i]);
    });
}

ULONG ReadPixel(const SURFOBJ& surface, LONG x, LONG y) {
    ULONG value = 0;
    ReadPixels(surface, x, y, 1, &value);
    return value;
}

bool HasBytePixels(ULONG format) {
    return BitsPerPixel(format) >= 8;
}

void FillPixels(SURFOBJ& surface, LONG x, LONG y, LONG count, ULONG value) {
    const ULONG bytes = BitsPerPixel(surface.iBitmapFormat) / 8;
    BYTE* pixels = ScanLine(surface, y) + static_cast<size_t>(x) * bytes;
    switch (bytes) {
        case 1:
            std::memset(pixels, static_cast<int>(value), static_cast<size_t>(count));
            break;
        case 2:
            FillBytePixels<2>(pixels, static_cast<size_t>(count), value);
            break;
        case 3:
            FillBytePixels<3>(pixels, static_cast<size_t>(count), value);
            break;
        default:
            FillBytePixels<4>(pixels, static_cast<size_t>(count), value);
            break;
    }
}

void CopyPixels(SURFOBJ& target, LONG x, LONG y, const SURFOBJ& source, LONG sourceX, LONG sourceY,
                LONG count) {
    const ULONG bytes = BitsPerPixel(target.iBitmapFormat) / 8;
    std::memmove(ScanLine(target, y) + static_cast<size_t>(x) * bytes,
                 ScanLine(source, sourceY) + static_cast<size_t>(sourceX) * bytes,
                 static_cast<size_t>(count) * bytes);
}

}  // namespace platform::gdi
