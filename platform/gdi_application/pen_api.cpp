// Pens: CreatePen, CreatePenIndirect and ExtCreatePen.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <platform_extensions.h>
#include <windows.h>

#include "gdi_application/logical_brush.h"

using namespace platform::gdi;

namespace {

constexpr DWORD kMostStyleEntries = 16;

HPEN AddPen(Pen pen) {
    return static_cast<HPEN>(AddGdiObject(std::make_shared<const Pen>(std::move(pen))));
}

bool IsExtendedStyleValid(DWORD style) {
    const DWORD type = style & PS_TYPE_MASK;
    const DWORD kind = style & PS_STYLE_MASK;
    if (type != PS_COSMETIC && type != PS_GEOMETRIC)
        return false;
    if ((style & PS_ENDCAP_MASK) > PS_ENDCAP_FLAT || (style & PS_JOIN_MASK) > PS_JOIN_MITER)
        return false;
    if (kind > PS_ALTERNATE)
        return false;
    if (type == PS_COSMETIC)
        return kind != PS_INSIDEFRAME;
    return kind != PS_ALTERNATE;
}

bool IsUserStyleValid(DWORD style, DWORD count, const DWORD* entries) {
    if ((style & PS_STYLE_MASK) != PS_USERSTYLE)
        return count == 0;
    if (!entries || count == 0 || count > kMostStyleEntries)
        return false;
    return std::any_of(entries, entries + count, [](DWORD length) { return length != 0; });
}

HPEN NullPen() {
    return static_cast<HPEN>(GetStockObject(NULL_PEN));
}

}  // namespace

// The width is taken without its sign; a style CreatePen does not know draws solid.
HPEN CreatePen(int style, int width, COLORREF color) try {
    if (style == PS_NULL)
        return NullPen();
    const bool known = style >= PS_SOLID && style <= PS_INSIDEFRAME;
    return AddPen({known ? static_cast<DWORD>(style) : PS_SOLID,
                   static_cast<DWORD>(std::abs(int64_t{width})),
                   {{BS_SOLID, color & 0xFFFFFF, 0}, {}},
                   {},
                   false});
}
EXPORT_GUARD(nullptr)

HPEN CreatePenIndirect(const LOGPEN* pen) try {
    if (!pen)
        return platform::Fail<HPEN>(ERROR_INVALID_PARAMETER);
    return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}
EXPORT_GUARD(nullptr)

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount,
                  const DWORD* styleEntries) try {
    if ((style & PS_STYLE_MASK) == PS_NULL)
        return NullPen();
    if (!brush || !IsExtendedStyleValid(style) ||
        !IsUserStyleValid(style, styleCount, styleEntries)) {
        return platform::Fail<HPEN>(ERROR_INVALID_PARAMETER);
    }
    const bool cosmetic = (style & PS_TYPE_MASK) == PS_COSMETIC;
    if (cosmetic && (width != 1 || brush->lbStyle != BS_SOLID))
        return platform::Fail<HPEN>(ERROR_INVALID_PARAMETER);
    auto logical = MakeLogicalBrush(*brush);
    if (!logical)
        return nullptr;
    std::vector<DWORD> userStyle;
    if (styleCount)
        userStyle.assign(styleEntries, styleEntries + styleCount);
    return AddPen({style, width, std::move(*logical), std::move(userStyle), true});
}
EXPORT_GUARD(nullptr)
