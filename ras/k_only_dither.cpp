#include "k_only_dither.h"

#include "error_diffusion.h"
#include "ordered_dither.h"

bool DitherKOnly(const Plane& kBitmap, const Plane& page, const PlaneRotation& rotation,
                 bool reverseTransfer, bool orderedDither) {
    if (!FitsRotation(rotation, kBitmap, page)) {
        return false;
    }
    if (orderedDither) {
        return reverseTransfer ? OrderedDitherInk(kBitmap, page, rotation)
                               : OrderedDitherGrey(kBitmap, page, rotation);
    }
    ErrorDiffuse(kBitmap);
    return true;
}
