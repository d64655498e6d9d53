// The split of a side that prints colour and K: the converted page's K joins the K bitmap, and
// the K bitmap and the three colour bytes go to the planes that the hole fill reads.
#pragma once

#include "plane.h"

// 8-bit planes of the side, one printhead line per row, all of the converted page's size.
struct ObjectKPlanes {
    Plane kBitmap;
    Plane kCopy;
    Plane cyan;
    Plane magenta;
    Plane yellow;
};

// `converted` holds cyan, magenta, yellow and K per pixel. When `greyK` (a grey image put K
// into the K bitmap) the K bitmap is error-diffused first. With K-area mode 0 every non-zero K
// byte of the page is written into the K bitmap; other modes merge none. False (and nothing
// changed) when a plane's size differs from the page's.
bool MergeObjectK(const Plane& converted, const ObjectKPlanes& planes, SHORT kAreaMode, bool greyK);
