#include "side_preparation.h"

#include <cstring>

#include "header_models.h"
#include "object_map.h"
#include "panel_records.h"
#include "printhead_lines.h"
#include "resin_mode.h"

namespace {

constexpr SHORT kBufferError = 2;
constexpr DWORD kTarvoLineBytes = 1036;
constexpr BYTE kNoK = 255;

// Duplex mode 1 prints both sides: odd pages are fronts. A document that announces its page
// count holds no front of its last page when that page is odd.
void DecideSide(PDEV& pdev) {
    const PrivateDevmode& priv = pdev.Devmode.priv;
    const bool lengthByPages =
        IsOneOf(priv.modelCode, {22, 41}) && priv.imageSizeMode == 2 && priv.documentPageCount > 1;
    const SHORT duplexMode = lengthByPages ? 1 : priv.duplexMode;
    if (duplexMode != 1) {
        pdev.SideIsFront = duplexMode != 2;
        pdev.FrontHeld = 0;
        return;
    }
    const bool odd = pdev.PageCount % 2 == 1;
    pdev.SideIsFront = odd;
    if (priv.documentPageCount == 0) {
        pdev.FrontHeld = 1;
    } else if (priv.documentPageCount == 1) {
        pdev.FrontHeld = 0;
    } else {
        pdev.FrontHeld = !(pdev.PageCount == priv.documentPageCount && odd);
    }
}

CardSide SideBeingRendered(const PDEV& pdev) {
    return pdev.SideIsFront ? CardSide::Front : CardSide::Back;
}

void TakeResinOptions(PDEV& pdev, CardSide side) {
    const SideSettings& settings = SideOf(pdev.Devmode.priv, side);
    pdev.Side.picturesYmcOnly = settings.picturesYmcOnly;
    pdev.Side.blackTextResin = settings.blackTextResin;
    pdev.Side.monoBitmapResin = settings.monoBitmapResin;
    pdev.Side.blackPolygonResin = settings.blackPolygonResin;
}

BYTE* NewBuffer(PDEV& pdev, DWORD bytes) {
    return static_cast<BYTE*>(HeapAlloc(pdev.Heap, HEAP_ZERO_MEMORY, bytes));
}

void FreeBuffer(PDEV& pdev, BYTE*& buffer) {
    if (buffer != nullptr) {
        HeapFree(pdev.Heap, 0, buffer);
    }
    buffer = nullptr;
}

bool NewBitmap(SIZEL size, ULONG format, HBITMAP& bitmap, SURFOBJ*& surface) {
    bitmap = EngCreateBitmap(size, 0, format, BMF_TOPDOWN, nullptr);
    surface = bitmap ? EngLockSurface(reinterpret_cast<HSURF>(bitmap)) : nullptr;
    if (bitmap != nullptr && surface == nullptr) {
        EngDeleteSurface(reinterpret_cast<HSURF>(bitmap));
        bitmap = nullptr;
    }
    return surface != nullptr;
}

void DeleteBitmap(HBITMAP& bitmap, SURFOBJ*& surface) {
    if (surface != nullptr) {
        EngUnlockSurface(surface);
        EngDeleteSurface(reinterpret_cast<HSURF>(bitmap));
    }
    bitmap = nullptr;
    surface = nullptr;
}

bool UsesResin(const PDEV& pdev) {
    return pdev.ResinMode == kColourAndResin || pdev.ResinMode == kResinOnly;
}

// The K bitmap and the turned object map lie in the printer's orientation, one row per
// printhead line, like the converted page.
bool CreateWorkBitmaps(PDEV& pdev, const SURFOBJ& page) {
    SideLineBuffers& lines = pdev.LineBuffers;
    const SIZEL printerSize{pdev.LineDots, pdev.LineCount};
    if (UsesResin(pdev)) {
        if (!CreateObjectMap(pdev, page) ||
            !NewBitmap(printerSize, BMF_8BPP, lines.kBitmap, lines.kSurface) ||
            !NewBitmap(printerSize, BMF_8BPP, lines.turnedMapBitmap, lines.turnedMap)) {
            return false;
        }
        std::memset(lines.kSurface->pvBits, kNoK, lines.kSurface->cjBits);
    }
    return NewBitmap(printerSize, BMF_1BPP, lines.lineBitmap, lines.lineSurface);
}

bool CreateLineBuffers(PDEV& pdev) {
    SideLineBuffers& lines = pdev.LineBuffers;
    const bool tarvo = pdev.Devmode.priv.familyCode == kFamily4;
    lines.colourLineBytes = tarvo ? kTarvoLineBytes : PlaneBytesOf(pdev) * kColourPlanes;
    lines.kLineBytes = tarvo ? kTarvoLineBytes : PlaneBytesOf(pdev);
    lines.head = PrintheadGeometryOf(pdev);
    bool made = true;
    for (int plane = 0; plane < 3; ++plane) {
        lines.unpackedLines[plane] = NewBuffer(pdev, static_cast<DWORD>(pdev.LineDots));
        lines.packedLines[plane] = NewBuffer(pdev, lines.colourLineBytes);
        made = made && lines.unpackedLines[plane] && lines.packedLines[plane];
    }
    lines.packedKLine = NewBuffer(pdev, lines.kLineBytes);
    const DWORD planeBytes = static_cast<DWORD>(pdev.LineDots) * static_cast<DWORD>(pdev.LineCount);
    for (BYTE*& plane : lines.planes) {
        plane = NewBuffer(pdev, planeBytes);
        made = made && plane != nullptr;
    }
    return made && lines.packedKLine != nullptr;
}

// Colour format 0 has the yellow, magenta and cyan panels, 2 the K panel, 1 all four.
BOOL CreatePanelRecords(PDEV& pdev, CardSide side) {
    const PrivateDevmode& priv = pdev.Devmode.priv;
    const DWORD lines = static_cast<DWORD>(pdev.LineCount);
    const DWORD colourBytes = lines * pdev.LineBuffers.colourLineBytes;
    const bool ownLength =
        (priv.familyCode == kFamily1 && priv.modelCode == 1) || IsFamily3Model(priv, {22, 41});
    const DWORD kBytes = pdev.ResinMode == kResinOnly && ownLength
                             ? colourBytes
                             : lines * pdev.LineBuffers.kLineBytes;
    const bool colour = pdev.ResinMode != kResinOnly;
    const bool k = pdev.ResinMode != kColourPanelsOnly;
    const DWORD sizes[kFrontPanelRecords] = {colour ? colourBytes : 0, colour ? colourBytes : 0,
                                             colour ? colourBytes : 0, k ? kBytes : 0};
    return AllocSidePanels(pdev, side, sizes);
}

}  // namespace

BOOL PrepareSide(PDEV& pdev, const SURFOBJ& page) {
    ReleaseSideBuffers(pdev);
    DecideSide(pdev);
    const CardSide side = SideBeingRendered(pdev);
    if (pdev.ResinMode == kColourAndResin) {
        TakeResinOptions(pdev, side);
    }
    if (!CreateWorkBitmaps(pdev, page) || !CreateLineBuffers(pdev)) {
        pdev.BufferError = kBufferError;
        ReleaseSideBuffers(pdev);
        return FALSE;
    }
    if (!CreatePanelRecords(pdev, side)) {
        pdev.BufferError = kBufferError;
        ReleaseSideBuffers(pdev);
        return FALSE;
    }
    return TRUE;
}

void ReleaseSideBuffers(PDEV& pdev) {
    SideLineBuffers& lines = pdev.LineBuffers;
    for (int plane = 0; plane < 3; ++plane) {
        FreeBuffer(pdev, lines.unpackedLines[plane]);
        FreeBuffer(pdev, lines.packedLines[plane]);
    }
    FreeBuffer(pdev, lines.packedKLine);
    for (BYTE*& plane : lines.planes) {
        FreeBuffer(pdev, plane);
    }
    DeleteBitmap(lines.kBitmap, lines.kSurface);
    DeleteBitmap(lines.turnedMapBitmap, lines.turnedMap);
    DeleteBitmap(lines.lineBitmap, lines.lineSurface);
    ReleaseObjectMap(pdev);
}

BOOL CreateWorkBitmap(PDEV& pdev) {
    DeleteWorkBitmap(pdev);
    return NewBitmap({pdev.LineDots, pdev.LineCount}, BMF_32BPP, pdev.WorkBitmap, pdev.WorkSurface);
}

BOOL DeleteWorkBitmap(PDEV& pdev) {
    if (pdev.WorkSurface == nullptr) {
        return TRUE;
    }
    EngUnlockSurface(pdev.WorkSurface);
    const BOOL deleted = EngDeleteSurface(reinterpret_cast<HSURF>(pdev.WorkBitmap));
    pdev.WorkBitmap = nullptr;
    pdev.WorkSurface = nullptr;
    return deleted;
}
