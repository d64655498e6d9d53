#include "black_extraction.h"

#include "object_map.h"

namespace {

constexpr BYTE kFullK = 255;
constexpr BYTE kWhite = 255;

BYTE* PagePixel(const Plane& page, LONG r, LONG c) {
    return page.Row(r) + static_cast<ptrdiff_t>(c) * 3;
}

void Paint(BYTE* pixel, BYTE value) {
    pixel[0] = pixel[1] = pixel[2] = value;
}

// Calls visit(page pixel, object kind, K byte) for every pixel of the page.
template <typename Visit>
void ForEachSidePixel(const ExtractionRasters& rasters, Visit&& visit) {
    ForEachRotatedPixel(rasters.rotation, [&](LONG r, LONG c, LONG row, LONG column) {
        visit(PagePixel(rasters.page, r, c), rasters.objectMap.Row(row)[column],
              rasters.kBitmap.Row(row)[column]);
    });
}

}  // namespace

std::optional<ExtractionRasters> ExtractionRastersOf(const Plane& page, const Plane& objectMap,
                                                     const Plane& kBitmap,
                                                     const PlaneRotation& rotation) {
    if (!FitsRotation(rotation, objectMap, page) || !kBitmap.SameSize(objectMap)) {
        return std::nullopt;
    }
    return ExtractionRasters{page, objectMap, kBitmap, rotation};
}

void ExtractTextAndLineK(const SideOptions& options, const ExtractionRasters& rasters) {
    ForEachSidePixel(rasters, [&](BYTE* pixel, BYTE kind, BYTE& k) {
        if ((kind == kBlackText && options.blackTextResin) ||
            (kind == kBlackVector && options.blackPolygonResin)) {
            k = kFullK;
            Paint(pixel, kWhite);
        }
    });
}

bool ExtractGreyImageK(const ExtractionRasters& rasters) {
    bool extracted = false;
    ForEachSidePixel(rasters, [&](BYTE* pixel, BYTE kind, BYTE& k) {
        if (kind == kGreyImage && pixel[0] == pixel[1] && pixel[1] == pixel[2]) {
            k = static_cast<BYTE>(kFullK - pixel[0]);
            Paint(pixel, kWhite);
            extracted = true;
        }
    });
    return extracted;
}

void KeepImageBlack(const SideOptions& options, const ExtractionRasters& rasters) {
    ForEachSidePixel(rasters, [&](BYTE* pixel, BYTE kind, BYTE&) {
        const bool picture = kind == kImage || (kind == kGreyImage && !options.monoBitmapResin);
        if (picture && pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0) {
            Paint(pixel, 1);
        }
    });
}
