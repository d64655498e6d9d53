// Text: TextOutW and ExtTextOutW place the string by the DC's text alignment and hand it to
// DrvTextOut or the engine, with the text colour as the foreground brush and the background
// colour for the opaque rectangle. With ETO_GLYPH_INDEX the text is glyph indices of the font;
// ETO_RTLREADING (or TA_RTLREADING) lays it out as a right-to-left paragraph.
#include <cstdint>
#include <numeric>
#include <optional>

#include <platform_extensions.h>
#include <windows.h>

#include "gdi_application/blit.h"
#include "gdi_application/ddi_call.h"
#include "gdi_application/drawing_clip.h"
#include "gdi_application/realize.h"
#include "gdi_application/text_placement.h"
#include "gdi_engine/rect_math.h"

using namespace platform::gdi;

namespace {

constexpr MIX kCopyPen = R2_COPYPEN | R2_COPYPEN << 8;

struct TextRequest {
    POINT reference;  // device pixels
    UINT options;
    std::optional<RECTL> rect;  // device pixels
    std::u16string_view text;
    std::span<const LONG> advances;
    TextEncoding encoding;
    bool rightToLeftReading;
};

TextEncoding EncodingOf(UINT options) {
    return (options & ETO_GLYPH_INDEX) ? TextEncoding::GlyphIndices : TextEncoding::Characters;
}

BOOL DrawString(DeviceContext& dc, Font& font, const TextRequest& request, LONG width) {
    const UINT align = dc.attributes.textAlign;
    const POINTL origin = AlignedOrigin(request.reference, align, width, font);
    TextString string(font, request.text, origin, request.advances, request.encoding,
                      request.rightToLeftReading);
    std::optional<RECTL> opaque;
    if ((request.options & ETO_OPAQUE) && request.rect) {
        opaque = request.rect;
    } else if (dc.attributes.backgroundMode == OPAQUE) {
        opaque = string.rclBkGround;
    }
    std::optional<Region> within;
    if ((request.options & ETO_CLIPPED) && request.rect)
        within = Region(*request.rect);
    std::vector<RECTL> extras = DecorationRects(font, origin, width);
    auto clip = ClipFor(dc, InkBounds(string, extras, opaque), within ? &*within : nullptr);
    if (!clip)
        return TRUE;
    const DrawingTarget target = dc.Target();
    const auto fore = SolidBrush(dc, dc.attributes.textColor);
    const auto back = SolidBrush(dc, dc.attributes.backgroundColor);
    POINTL brushOrigin = dc.attributes.brushOrigin;
    return CallDdi(target, HOOK_TEXTOUT, INDEX_DrvTextOut, EngTextOut, target.surface, &string,
                   &font, &*clip, extras.empty() ? nullptr : extras.data(),
                   opaque ? &*opaque : nullptr, static_cast<BRUSHOBJ*>(fore.get()),
                   static_cast<BRUSHOBJ*>(back.get()), &brushOrigin, kCopyPen);
}

}  // namespace

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* dx) try {
    const auto dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    if (options & ETO_PDY)
        return platform::Fail(ERROR_NOT_SUPPORTED);
    if ((count > 0 && !text) || (dc->path && !dc->pathEnded))
        return platform::Fail(ERROR_INVALID_PARAMETER);
    if (!dc->Target().surface)
        return platform::Fail(ERROR_NOT_SUPPORTED);
    Font* font = dc->RealizedFont();
    if (!font)
        return FALSE;  // with the error of the font's realization
    const std::u16string_view string(text ? text : u"", count);
    const TextEncoding encoding = EncodingOf(options);
    const UINT align = dc->attributes.textAlign;
    const bool rightToLeftReading = (options & ETO_RTLREADING) || (align & TA_RTLREADING);
    const std::vector<LONG> advances =
        dx ? std::vector<LONG>(dx, dx + count)
           : CharacterAdvances(*font, string, encoding, rightToLeftReading);
    const LONG width = ClampToLong(std::accumulate(advances.begin(), advances.end(), int64_t{0}));
    const POINT reference =
        dc->ToDevice((align & TA_UPDATECP) ? dc->attributes.currentPosition : POINT{x, y});
    std::optional<RECTL> deviceRect;
    if (rect)
        deviceRect = Ordered(dc->ToDevice(*rect));
    BOOL drawn = TRUE;
    if (count > 0) {
        const TextRequest request{reference,
                                  options,
                                  deviceRect,
                                  string,
                                  dx ? std::span<const LONG>(advances) : std::span<const LONG>(),
                                  encoding,
                                  rightToLeftReading};
        drawn = DrawString(*dc, *font, request, width);
    } else if ((options & ETO_OPAQUE) && deviceRect) {
        const LogicalBrush background{{BS_SOLID, dc->attributes.backgroundColor, 0}, {}};
        drawn = TransferBlock(*dc, *deviceRect, nullptr, {}, &background, PATCOPY);
    }
    if (drawn && (align & TA_UPDATECP)) {
        const POINT step = CurrentPositionStep(align, width, *font);
        POINT& position = dc->attributes.currentPosition;
        position = {ClampToLong(int64_t{position.x} + step.x),
                    ClampToLong(int64_t{position.y} + step.y)};
    }
    return drawn;
}
EXPORT_GUARD(FALSE)

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count) try {
    if (count < 0)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    return ExtTextOutW(hdc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}
EXPORT_GUARD(FALSE)
