// Fonts and the measures of text: CreateFontIndirectW, CreateFontW, GetTextMetricsW and
// GetTextExtentPoint32W.
#include <algorithm>

#include <platform_extensions.h>
#include <windows.h>

#include "gdi_application/device_context.h"
#include "gdi_engine/text_string.h"

using namespace platform::gdi;

namespace {

TEXTMETRICW TextMetricsOf(const FontMetrics& m, const LOGFONTW& request, const GDIINFO& caps) {
    TEXTMETRICW tm{};
    tm.tmHeight = m.height;
    tm.tmAscent = m.ascent;
    tm.tmDescent = m.descent;
    tm.tmInternalLeading = m.internalLeading;
    tm.tmExternalLeading = m.externalLeading;
    tm.tmAveCharWidth = m.averageCharWidth;
    tm.tmMaxCharWidth = m.maxCharWidth;
    tm.tmWeight = m.weight;
    tm.tmDigitizedAspectX = static_cast<LONG>(caps.ulLogPixelsX);
    tm.tmDigitizedAspectY = static_cast<LONG>(caps.ulLogPixelsY);
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFFFC;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = m.italic;
    tm.tmUnderlined = m.underline;
    tm.tmStruckOut = m.strikeOut;
    tm.tmPitchAndFamily = static_cast<BYTE>((request.lfPitchAndFamily & 0xF0) | TMPF_VECTOR |
                                            TMPF_TRUETYPE | (m.fixedPitch ? 0 : TMPF_FIXED_PITCH));
    tm.tmCharSet = request.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : request.lfCharSet;
    return tm;
}

}  // namespace

HFONT CreateFontIndirectW(const LOGFONTW* font) try {
    if (!font)
        return platform::Fail(ERROR_INVALID_PARAMETER, nullptr);
    LOGFONTW copy = *font;
    copy.lfFaceName[LF_FACESIZE - 1] = 0;
    return static_cast<HFONT>(AddGdiObject(std::make_shared<const LOGFONTW>(copy)));
}
EXPORT_GUARD(nullptr)

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCWSTR faceName) try {
    LOGFONTW font{height,
                  width,
                  escapement,
                  orientation,
                  weight,
                  static_cast<BYTE>(italic),
                  static_cast<BYTE>(underline),
                  static_cast<BYTE>(strikeOut),
                  static_cast<BYTE>(charSet),
                  static_cast<BYTE>(outPrecision),
                  static_cast<BYTE>(clipPrecision),
                  static_cast<BYTE>(quality),
                  static_cast<BYTE>(pitchAndFamily),
                  {}};
    if (faceName) {
        const std::u16string_view name(faceName);
        std::copy_n(name.begin(), std::min<size_t>(name.size(), LF_FACESIZE - 1), font.lfFaceName);
    }
    return CreateFontIndirectW(&font);
}
EXPORT_GUARD(nullptr)

BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW metrics) try {
    const auto dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    if (!metrics)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    Font* font = dc->RealizedFont();
    if (!font)
        return FALSE;  // with the error of the font's realization
    *metrics = TextMetricsOf(font->Metrics(), *dc->attributes.font.object, dc->Caps());
    return TRUE;
}
EXPORT_GUARD(FALSE)

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size) try {
    const auto dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    if (!size || count < 0 || (count > 0 && !text))
        return platform::Fail(ERROR_INVALID_PARAMETER);
    Font* font = dc->RealizedFont();
    if (!font)
        return FALSE;  // with the error of the font's realization
    const bool rightToLeftReading = (dc->attributes.textAlign & TA_RTLREADING) != 0;
    *size = TextExtent(*font, std::u16string_view(text ? text : u"", static_cast<size_t>(count)),
                       rightToLeftReading);
    return TRUE;
}
EXPORT_GUARD(FALSE)
