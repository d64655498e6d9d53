#include "gdi_application/dib_format.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include <platform_extensions.h>
#include <windows.h>

#include "gdi_engine/pixel_access.h"

namespace platform::gdi {
namespace {

constexpr DWORD kHeaderSizes[] = {40, 52, 56, 108, 124};
constexpr size_t kMaskOffset = sizeof(BITMAPINFOHEADER);

std::vector<DWORD> WordsAt(const BITMAPINFO* info, size_t offset, size_t count) {
    std::vector<DWORD> words(count);
    std::memcpy(words.data(), reinterpret_cast<const BYTE*>(info) + offset, count * sizeof(DWORD));
    return words;
}

std::optional<Palette> ColorTable(const BITMAPINFO* info) {
    const BITMAPINFOHEADER& h = info->bmiHeader;
    const DWORD entries = 1u << h.biBitCount;
    if (h.biClrUsed > entries)
        return std::nullopt;
    std::vector<ULONG> colors;
    for (const DWORD quad : WordsAt(info, h.biSize, h.biClrUsed ? h.biClrUsed : entries)) {
        // An RGBQUAD holds blue, green, red: the COLORREF has them the other way round.
        colors.push_back((quad & 0xFF) << 16 | (quad & 0xFF00) | ((quad >> 16) & 0xFF));
    }
    return Palette::Indexed(std::move(colors));
}

std::optional<Palette> PaletteOf(const BITMAPINFO* info) {
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biBitCount <= 8)
        return h.biCompression == BI_RGB ? ColorTable(info) : std::nullopt;
    if (h.biCompression == BI_BITFIELDS && h.biBitCount != 24) {
        const auto masks = WordsAt(info, kMaskOffset, 3);
        if (!masks[0] || !masks[1] || !masks[2])
            return std::nullopt;
        return Palette::Bitfields(masks[0], masks[1], masks[2]);
    }
    if (h.biCompression != BI_RGB)
        return std::nullopt;
    if (h.biBitCount == 16)
        return Palette::Bitfields(0x7C00, 0x03E0, 0x001F);
    return Palette::Bgr();
}

bool IsKnownHeaderSize(DWORD size) {
    return std::find(std::begin(kHeaderSizes), std::end(kHeaderSizes), size) !=
           std::end(kHeaderSizes);
}

bool IsCompressed(DWORD compression) {
    return compression != BI_RGB && compression != BI_BITFIELDS;
}

}  // namespace

ULONG FormatOfBitCount(WORD bitCount) {
    switch (bitCount) {
        case 1:
            return BMF_1BPP;
        case 4:
            return BMF_4BPP;
        case 8:
            return BMF_8BPP;
        case 16:
            return BMF_16BPP;
        case 24:
            return BMF_24BPP;
        case 32:
            return BMF_32BPP;
        default:
            return 0;
    }
}

std::optional<DibFormat> ReadDibFormat(const BITMAPINFO* info, UINT usage) {
    if (!info || !IsKnownHeaderSize(info->bmiHeader.biSize))
        return Fail<std::optional<DibFormat>>(ERROR_INVALID_PARAMETER);
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (usage != DIB_RGB_COLORS || IsCompressed(h.biCompression))
        return Fail<std::optional<DibFormat>>(ERROR_NOT_SUPPORTED);
    const ULONG format = FormatOfBitCount(h.biBitCount);
    const bool sizeFits = h.biHeight != std::numeric_limits<LONG>::min() &&
                          IsBitmapShape({h.biWidth, std::abs(h.biHeight)}, format);
    if (!format || !sizeFits || h.biPlanes != 1)
        return Fail<std::optional<DibFormat>>(ERROR_INVALID_PARAMETER);
    auto palette = PaletteOf(info);
    if (!palette)
        return Fail<std::optional<DibFormat>>(ERROR_INVALID_PARAMETER);
    return DibFormat{{h.biWidth, std::abs(h.biHeight)},
                     h.biHeight < 0,
                     format,
                     AlignedScanBytes(format, h.biWidth),
                     std::move(*palette)};
}

std::unique_ptr<Surface> DibView(const DibFormat& dib, const void* bits, LONG rows) {
    if (rows <= 0 || !bits)
        return nullptr;
    auto surface = std::make_unique<Surface>();
    LayOutBitmap(surface->object, {dib.size.cx, rows}, dib.format, dib.scanBytes, dib.topDown,
                 const_cast<void*>(bits));
    return surface;
}

void WriteColorTable(BITMAPINFO* info, const std::vector<ULONG>& colors) {
    BYTE* table = reinterpret_cast<BYTE*>(info) + info->bmiHeader.biSize;
    for (const ULONG color : colors) {
        const RGBQUAD quad{static_cast<BYTE>(color >> 16), static_cast<BYTE>(color >> 8),
                           static_cast<BYTE>(color), 0};
        std::memcpy(table, &quad, sizeof(quad));
        table += sizeof(quad);
    }
}

LONG LinesWithin(const DibFormat& dib, UINT start, UINT lines) {
    if (start >= static_cast<UINT>(dib.size.cy))
        return 0;
    return static_cast<LONG>(std::min<UINT>(lines, dib.size.cy - start));
}

LONG FirstRowOf(LONG height, LONG start, LONG lines) {
    return height - start - lines;
}

size_t DibBytes(const DibFormat& dib, LONG rows) {
    return static_cast<size_t>(dib.scanBytes) * static_cast<size_t>(std::max<LONG>(rows, 0));
}

}  // namespace platform::gdi
