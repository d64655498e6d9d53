#include "side_rendering.h"

#include <cstring>

#include "black_extraction.h"
#include "hole_fill.h"
#include "hole_map.h"
#include "k_only_dither.h"
#include "line_emitters.h"
#include "model_table.h"
#include "object_k_merge.h"
#include "page_conversion.h"
#include "resin_mode.h"
#include "sharpen.h"

namespace {

constexpr LONG kHoleFillRadius = 25;
constexpr BYTE kNoK = 0;
constexpr BYTE kWhiteGrey = 255;

Plane SidePlaneOf(const PDEV& pdev, SidePlane which) {
    return {pdev.LineBuffers.planes[which], pdev.LineDots, pdev.LineCount, pdev.LineDots};
}

bool PrintsImage(const PDEV& pdev) {
    return !pdev.Devmode.priv.encodeOnly && !pdev.Devmode.priv.laminateOnly;
}

// The converted part of the page, where its pixels land, and the work bitmap.
struct SideRasters {
    Plane page;
    PlaneRotation placement;
    Plane work;
};

// Black text, lines and grey images move to the K bitmap by the side's options; true when a
// grey image put K there.
bool ExtractBlack(PDEV& pdev, const SideRasters& rasters) {
    SideLineBuffers& lines = pdev.LineBuffers;
    std::memset(lines.kSurface->pvBits, kNoK, lines.kSurface->cjBits);
    Plane objectMap = PlaneOf(*pdev.ObjectMap);
    objectMap.width = rasters.page.width;
    const Plane turnedMap = PlacedPlane(*lines.turnedMap, rasters.placement);
    if (!RotatePlane(rasters.placement, turnedMap, objectMap)) {
        return false;
    }
    const auto extraction =
        ExtractionRastersOf(rasters.page, turnedMap,
                            PlacedPlane(*lines.kSurface, rasters.placement), rasters.placement);
    if (!extraction) {
        return false;
    }
    const SideOptions& options = pdev.Side;
    if (options.imageBlackPanel == 0 && options.picturesYmcOnly) {
        KeepImageBlack(options, *extraction);
    }
    if (options.imageBlackPanel == 1 && (options.blackTextResin || options.blackPolygonResin)) {
        ExtractTextAndLineK(options, *extraction);
    }
    return options.monoBitmapResin && ExtractGreyImageK(*extraction);
}

void EmitColourPlanes(PDEV& pdev, LONG line) {
    for (SidePlane plane : {kYellowPlane, kMagentaPlane, kCyanPlane}) {
        EmitColourLine(pdev, SidePlaneOf(pdev, plane).Row(line), plane, 1);
    }
}

void SharpenColourPlanes(const PDEV& pdev) {
    const BYTE maximum = IsTarvo(pdev) ? kEightBitMaximum : kSixBitMaximum;
    for (SidePlane plane : {kYellowPlane, kMagentaPlane, kCyanPlane}) {
        Sharpen(SidePlaneOf(pdev, plane), pdev.Devmode.priv.sharpness, maximum);
    }
}

void CopyColourPlanes(const PDEV& pdev, const Plane& work) {
    const Plane yellow = SidePlaneOf(pdev, kYellowPlane);
    const Plane magenta = SidePlaneOf(pdev, kMagentaPlane);
    const Plane cyan = SidePlaneOf(pdev, kCyanPlane);
    for (LONG row = 0; row < work.height; ++row) {
        const BYTE* pixel = work.Row(row);
        for (LONG x = 0; x < work.width; ++x, pixel += 4) {
            cyan.Row(row)[x] = pixel[0];
            magenta.Row(row)[x] = pixel[1];
            yellow.Row(row)[x] = pixel[2];
        }
    }
}

// Colour only: the planes sharpened, then each line of yellow, magenta and cyan.
void EmitColourSide(PDEV& pdev, const Plane& work) {
    CopyColourPlanes(pdev, work);
    SharpenColourPlanes(pdev);
    for (LONG line = 0; line < pdev.LineCount; ++line) {
        EmitColourPlanes(pdev, line);
    }
}

// Colour and K: K joins the K bitmap, the colour planes are filled in under the K near its
// edges and sharpened, then each line's K and colours.
bool EmitColourAndKSide(PDEV& pdev, const Plane& work, bool greyK) {
    const Plane kCopy = SidePlaneOf(pdev, kKCopyPlane);
    const Plane holeMap = SidePlaneOf(pdev, kHoleMapPlane);
    const ObjectKPlanes planes{PlaneOf(*pdev.LineBuffers.kSurface), kCopy,
                               SidePlaneOf(pdev, kCyanPlane), SidePlaneOf(pdev, kMagentaPlane),
                               SidePlaneOf(pdev, kYellowPlane)};
    if (!MergeObjectK(work, planes, pdev.Side.imageBlackPanel, greyK) ||
        !BuildHoleMap(kCopy, holeMap, kHoleFillRadius)) {
        return false;
    }
    const HoleFillMethod method =
        IsTarvo(pdev) ? HoleFillMethod::SixNeighbours : HoleFillMethod::Vertical;
    for (SidePlane plane : {kYellowPlane, kMagentaPlane, kCyanPlane}) {
        FillHoles(SidePlaneOf(pdev, plane), holeMap, method);
    }
    SharpenColourPlanes(pdev);
    for (LONG line = 0; line < pdev.LineCount; ++line) {
        EmitKLine(pdev, kCopy.Row(line), nullptr, line);
        EmitColourPlanes(pdev, line);
    }
    return true;
}

// K only: the grey plane dithered into dots, then each line of it.
bool EmitKOnlySide(PDEV& pdev, const SideRasters& rasters) {
    const SURFOBJ& grey = *pdev.LineBuffers.turnedMap;
    if (!DitherKOnly(PlacedPlane(grey, rasters.placement), rasters.page, rasters.placement,
                     IsTarvo(pdev), pdev.Side.monoHalftoning != 0)) {
        return false;
    }
    for (LONG line = 0; line < pdev.LineCount; ++line) {
        EmitKLine(pdev, nullptr, &grey, line);
    }
    return true;
}

bool HasBuffers(const PDEV& pdev) {
    const SideLineBuffers& lines = pdev.LineBuffers;
    const bool resin = pdev.ResinMode != kColourPanelsOnly;
    return pdev.WorkSurface != nullptr && lines.planes[kHoleMapPlane] != nullptr &&
           (!resin ||
            (pdev.ObjectMap != nullptr && lines.kSurface != nullptr && lines.turnedMap != nullptr));
}

}  // namespace

bool RenderSide(PDEV& pdev, const SURFOBJ& page) {
    if (!HasBuffers(pdev)) {
        return false;
    }
    SideRasters rasters{ConvertedPage(pdev, page), {}, PlaneOf(*pdev.WorkSurface)};
    rasters.placement = PagePlacement(pdev, rasters.page);
    const bool greyK = pdev.ResinMode == kColourAndResin && ExtractBlack(pdev, rasters);
    const bool kOnly = pdev.ResinMode == kResinOnly;
    const SURFOBJ& targetBitmap = kOnly ? *pdev.LineBuffers.turnedMap : *pdev.WorkSurface;
    const Plane target = PlaneOf(targetBitmap);
    if (rasters.placement.width < target.width || rasters.placement.height < target.height) {
        const BYTE blank = kOnly && !IsTarvo(pdev) ? kWhiteGrey : 0;
        std::memset(targetBitmap.pvBits, blank, targetBitmap.cjBits);
    }
    if (!ConvertPage(pdev, rasters.page, rasters.placement, target)) {
        return false;
    }
    if (!PrintsImage(pdev)) {
        return true;
    }
    switch (pdev.ResinMode) {
        case kColourAndResin:
            return EmitColourAndKSide(pdev, rasters.work, greyK);
        case kResinOnly:
            return EmitKOnlySide(pdev, rasters);
        default:
            EmitColourSide(pdev, rasters.work);
            return true;
    }
}
