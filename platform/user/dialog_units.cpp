#include "user/dialog_units.h"

#include <algorithm>
#include <string>

#include <platform_extensions.h>

namespace platform::user {
namespace {

struct FixedUnits {
    const char16_t* face;
    WORD pointSize;
    int dpi;
    SIZE units;
};

// The base units the system's own faces give; the substitute faces measure differently, and
// pages mix template rectangles with pixel constants.
constexpr FixedUnits kFixedUnits[] = {
    {u"ms shell dlg", 8, 96, {6, 13}},    {u"ms shell dlg", 8, 120, {7, 16}},
    {u"ms shell dlg", 8, 144, {9, 20}},   {u"ms shell dlg 2", 8, 96, {6, 13}},
    {u"ms shell dlg 2", 8, 120, {7, 16}}, {u"ms shell dlg 2", 8, 144, {9, 20}},
    {u"ms sans serif", 8, 96, {6, 13}},   {u"ms sans serif", 8, 120, {7, 16}},
    {u"ms sans serif", 8, 144, {9, 20}},  {u"verdana", 10, 96, {7, 16}},
    {u"verdana", 10, 120, {9, 20}},       {u"verdana", 10, 144, {11, 24}},
};

// The average width of the Latin letters and the height of a font, as the system measures
// dialog base units.
SIZE MeasuredUnits(HFONT font) {
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(screen, font ? font : GetStockObject(SYSTEM_FONT));
    static constexpr char16_t kLetters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent{};
    GetTextExtentPoint32W(screen, kLetters, 52, &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    return {(extent.cx / 26 + 1) / 2, metrics.tmHeight};
}

}  // namespace

DialogFont MakeDialogFont(const std::optional<resources::DialogFont>& font) {
    if (!font)
        return {nullptr, MeasuredUnits(nullptr)};
    const HDC screen = GetDC(nullptr);
    const int dpiY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    LOGFONTW request{};
    request.lfHeight = -MulDiv(font->pointSize, dpiY, 72);
    request.lfWeight = font->weight;
    request.lfItalic = font->italic;
    request.lfCharSet = font->charset;
    const size_t length = std::min<size_t>(font->typeface.size(), LF_FACESIZE - 1);
    std::copy_n(font->typeface.begin(), length, request.lfFaceName);
    DialogFont made{CreateFontIndirectW(&request), {}};
    for (const FixedUnits& fixed : kFixedUnits) {
        if (_wcsicmp(font->typeface.c_str(), fixed.face) == 0 &&
            font->pointSize == fixed.pointSize && dpiY == fixed.dpi) {
            made.baseUnits = fixed.units;
            return made;
        }
    }
    made.baseUnits = MeasuredUnits(made.font);
    return made;
}

RECT DialogUnitsToPixels(const RECT& units, SIZE baseUnits) {
    return {MulDiv(units.left, baseUnits.cx, 4), MulDiv(units.top, baseUnits.cy, 8),
            MulDiv(units.right, baseUnits.cx, 4), MulDiv(units.bottom, baseUnits.cy, 8)};
}

}  // namespace platform::user
