#include "object_k_merge.h"

#include <initializer_list>

#include "error_diffusion.h"

namespace {

constexpr SHORT kMergedKAreaMode = 0;
constexpr LONG kConvertedPixelBytes = 4;

bool AllFit(const Plane& converted, const ObjectKPlanes& planes) {
    for (const Plane* plane :
         {&planes.kBitmap, &planes.kCopy, &planes.cyan, &planes.magenta, &planes.yellow}) {
        if (!plane->SameSize(converted)) {
            return false;
        }
    }
    return true;
}

void SplitLine(const Plane& converted, const ObjectKPlanes& planes, LONG row, bool mergeK) {
    const BYTE* pixel = converted.Row(row);
    BYTE* k = planes.kBitmap.Row(row);
    BYTE* kCopy = planes.kCopy.Row(row);
    BYTE* cyan = planes.cyan.Row(row);
    BYTE* magenta = planes.magenta.Row(row);
    BYTE* yellow = planes.yellow.Row(row);
    for (LONG x = 0; x < converted.width; ++x, pixel += kConvertedPixelBytes) {
        if (mergeK && pixel[3] != 0) {
            k[x] = pixel[3];
        }
        kCopy[x] = k[x];
        cyan[x] = pixel[0];
        magenta[x] = pixel[1];
        yellow[x] = pixel[2];
    }
}

}  // namespace

bool MergeObjectK(const Plane& converted, const ObjectKPlanes& planes, SHORT kAreaMode,
                  bool greyK) {
    if (!AllFit(converted, planes)) {
        return false;
    }
    if (greyK) {
        ErrorDiffuse(planes.kBitmap);
    }
    for (LONG row = 0; row < converted.height; ++row) {
        SplitLine(converted, planes, row, kAreaMode == kMergedKAreaMode);
    }
    return true;
}
