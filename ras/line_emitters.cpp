#include "line_emitters.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "model_table.h"
#include "panel_records.h"
#include "printhead_lines.h"

namespace {

constexpr BYTE kNoK = 255;

BOOL AppendBlankLine(PDEV& pdev, DWORD length, DWORD panel) {
    const std::vector<BYTE> zeros(length, 0);
    return AppendPanelLine(pdev, zeros.data(), length, panel, false);
}

// The K line's dots, most significant bit first, in the 1-bit line bitmap's row.
std::span<const BYTE> KDots(PDEV& pdev, const BYTE* kValues, LONG line) {
    SURFOBJ& bits = *pdev.LineBuffers.lineSurface;
    BYTE* row = static_cast<BYTE*>(bits.pvScan0) + static_cast<ptrdiff_t>(line) * bits.lDelta;
    const size_t rowBytes = (static_cast<size_t>(pdev.LineDots) + 7) / 8;
    std::memset(row, 0, rowBytes);
    for (LONG dot = 0; dot < pdev.LineDots; ++dot) {
        if (kValues[dot] != kNoK) {
            row[dot / 8] |= static_cast<BYTE>(0x80 >> (dot % 8));
        }
    }
    return {row, rowBytes};
}

}  // namespace

BOOL EmitColourLine(PDEV& pdev, const BYTE* source, DWORD plane, DWORD stride) {
    SideLineBuffers& lines = pdev.LineBuffers;
    if (plane > 2 || lines.unpackedLines[plane] == nullptr) {
        return FALSE;
    }
    BYTE* values = lines.unpackedLines[plane];
    for (LONG dot = 0; dot < pdev.LineDots; ++dot) {
        values[dot] = source[static_cast<size_t>(dot) * stride];
    }
    const std::span<const BYTE> line(values, static_cast<size_t>(pdev.LineDots));
    if (std::all_of(line.begin(), line.end(), [](BYTE value) { return value == 0; })) {
        return AppendBlankLine(pdev, lines.colourLineBytes, plane);
    }
    if (IsTarvo(pdev)) {
        return AppendPanelLine(pdev, values, static_cast<DWORD>(line.size()), plane, true);
    }
    std::span<BYTE> packed(lines.packedLines[plane], lines.colourLineBytes);
    PackPrintheadLine(pdev, line, kColourPlanes, packed);
    return AppendPanelLine(pdev, packed.data(), lines.colourLineBytes, plane, true);
}

BOOL EmitKLine(PDEV& pdev, const BYTE* source, const SURFOBJ* kBitmap, LONG line) {
    SideLineBuffers& lines = pdev.LineBuffers;
    const size_t dots = static_cast<size_t>(pdev.LineDots);
    std::vector<BYTE> kValues(dots);
    if (source != nullptr) {
        std::transform(source, source + dots, kValues.begin(),
                       [&](BYTE value) { return IsTarvo(pdev) ? value : BYTE(255 - value); });
    } else if (kBitmap != nullptr && line >= 0 && line < kBitmap->sizlBitmap.cy &&
               static_cast<size_t>(kBitmap->sizlBitmap.cx) >= dots) {
        const BYTE* row = static_cast<const BYTE*>(kBitmap->pvScan0) +
                          static_cast<ptrdiff_t>(line) * kBitmap->lDelta;
        std::copy_n(row, dots, kValues.begin());
    } else {
        return FALSE;
    }
    if (IsTarvo(pdev)) {
        const bool inked = std::any_of(kValues.begin(), kValues.end(), [](BYTE v) { return v; });
        return AppendPanelLine(pdev, kValues.data(), static_cast<DWORD>(dots), kKPanel, inked);
    }
    if (std::all_of(kValues.begin(), kValues.end(), [](BYTE v) { return v == kNoK; })) {
        return AppendBlankLine(pdev, lines.kLineBytes, kKPanel);
    }
    if (lines.lineSurface == nullptr || line < 0 || line >= lines.lineSurface->sizlBitmap.cy) {
        return FALSE;
    }
    std::span<BYTE> packed(lines.packedKLine, lines.kLineBytes);
    PackPrintheadLine(pdev, KDots(pdev, kValues.data(), line), 1, packed);
    return AppendPanelLine(pdev, packed.data(), lines.kLineBytes, kKPanel, true);
}
