#include "gdi_engine/xform.h"

#include <cmath>

#include <platform_extensions.h>

namespace platform::gdi {

XFORML MatrixOf(const XFORMOBJ* xform) {
    return xform ? static_cast<const Xform*>(xform)->Matrix() : XFORML{1, 0, 0, 1, 0, 0};
}

double StretchOf(const XFORML& m) {
    return std::sqrt(m.eM11 * m.eM11 + m.eM12 * m.eM12 + m.eM21 * m.eM21 + m.eM22 * m.eM22);
}

}  // namespace platform::gdi

using namespace platform::gdi;

ULONG APIENTRY XFORMOBJ_iGetXform(XFORMOBJ* pxo, XFORML* pxform) try {
    const XFORML m = MatrixOf(pxo);
    if (pxform)
        *pxform = m;
    if (m.eM12 != 0 || m.eM21 != 0)
        return GX_GENERAL;
    if (m.eM11 != 1 || m.eM22 != 1)
        return GX_SCALE;
    return m.eDx != 0 || m.eDy != 0 ? GX_OFFSET : GX_IDENTITY;
}
EXPORT_GUARD(DDI_ERROR)
