#include "page_conversion.h"

#include <algorithm>

#include "colour_match.h"
#include "k_decision.h"
#include "model_table.h"
#include "resin_mode.h"
#include "side_areas.h"

namespace {

constexpr LONG kPagePixelBytes = 3;
constexpr LONG kWorkPixelBytes = 4;
constexpr int kCardValueShift = 2;

PlaneRotation TarvoPlacement(bool turned, LONG width, LONG height) {
    if (width > height) {
        return turned ? PlaneRotation{width, height, 0, 1, 0, width - 1, 0, -1}
                      : PlaneRotation{width, height, height - 1, -1, 0, 0, 0, 1};
    }
    return turned ? PlaneRotation{height, width, width - 1, 0, -1, height - 1, -1, 0}
                  : PlaneRotation{height, width, 0, 0, 1, 0, 1, 0};
}

// What the side's pixels need: decided once per page.
struct PixelRules {
    bool decidesK;
    bool matches;
    bool areas;
    int valueShift;
    SideColourMatch match;
};

PixelRules RulesOf(const PDEV& pdev) {
    PixelRules rules{};
    rules.decidesK = pdev.ResinMode != kColourPanelsOnly && pdev.Side.imageBlackPanel != 1;
    rules.match = ColourMatchOf(pdev);
    rules.matches = rules.match.path != MatchPath::Complement;
    rules.areas = rules.match.path == MatchPath::Areas;
    rules.valueShift = IsTarvo(pdev) ? 0 : kCardValueShift;
    return rules;
}

void ConvertColourPixel(const PDEV& pdev, const PixelRules& rules, const BYTE* rgb, LONG row,
                        LONG column, BYTE* out) {
    const BYTE red = rgb[0], green = rgb[1], blue = rgb[2];
    const KChoice k =
        rules.decidesK ? DecideK(InKArea(pdev, column, row), red, green, blue) : KChoice::Colour;
    if (k != KChoice::Colour) {
        out[0] = out[1] = out[2] = 0;
        out[3] = k == KChoice::FullK ? static_cast<BYTE>(255 >> rules.valueShift) : 0;
        return;
    }
    const Cmy ink = rules.matches ? MatchColour(rules.match, red, green, blue,
                                                rules.areas ? InColourArea(pdev, column, row) : -1)
                                  : Complement(red, green, blue);
    out[0] = static_cast<BYTE>(ink.cyan >> rules.valueShift);
    out[1] = static_cast<BYTE>(ink.magenta >> rules.valueShift);
    out[2] = static_cast<BYTE>(ink.yellow >> rules.valueShift);
    out[3] = 0;
}

}  // namespace

Plane ConvertedPage(const PDEV& pdev, const SURFOBJ& page) {
    Plane plane = PlaneOf(page);
    if (plane.width > plane.height) {
        plane.width -= std::min<LONG>(pdev.PrintableOffsetX, plane.width);
    }
    return plane;
}

PlaneRotation PagePlacement(const PDEV& pdev, const Plane& convertedPage) {
    if (IsTarvo(pdev)) {
        return TarvoPlacement(pdev.Rotate180 != 0, convertedPage.width, convertedPage.height);
    }
    return SideRotation(pdev, convertedPage.width, convertedPage.height);
}

Plane PlacedPlane(const SURFOBJ& bitmap, const PlaneRotation& placement) {
    Plane plane = PlaneOf(bitmap);
    plane.width = placement.width;
    plane.height = placement.height;
    return plane;
}

bool ConvertPage(const PDEV& pdev, const Plane& page, const PlaneRotation& placement,
                 const Plane& target) {
    if (placement.SourceWidth() != page.width || placement.SourceHeight() != page.height ||
        target.width < placement.width || target.height < placement.height) {
        return false;
    }
    if (pdev.ResinMode == kResinOnly) {
        const bool inkHigh = IsTarvo(pdev);
        ForEachRotatedPixel(placement, [&](LONG r, LONG c, LONG row, LONG column) {
            const BYTE* rgb = page.Row(r) + c * kPagePixelBytes;
            target.Row(row)[column] = KOnlyGrey(inkHigh, rgb[0], rgb[1], rgb[2]);
        });
        return true;
    }
    const PixelRules rules = RulesOf(pdev);
    ForEachRotatedPixel(placement, [&](LONG r, LONG c, LONG row, LONG column) {
        ConvertColourPixel(pdev, rules, page.Row(r) + c * kPagePixelBytes, r, c,
                           target.Row(row) + column * kWorkPixelBytes);
    });
    return true;
}
