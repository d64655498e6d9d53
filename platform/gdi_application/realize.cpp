#include "gdi_application/realize.h"

#include <algorithm>

namespace platform::gdi {
namespace {

constexpr FLOATL kMiterLimit = 10.0f;

bool IsGeometric(const Pen& pen) {
    return pen.extended ? (pen.style & PS_TYPE_MASK) == PS_GEOMETRIC : pen.width > 1;
}

// The dash patterns of the styles: cosmetic ones in style units, geometric ones in pen widths;
// PS_USERSTYLE lengths are style units (cosmetic) or logical units (geometric).
std::vector<DWORD> DashPattern(const Pen& pen, bool geometric) {
    switch (pen.style & PS_STYLE_MASK) {
        case PS_DASH:
            return geometric ? std::vector<DWORD>{3, 1} : std::vector<DWORD>{6, 2};
        case PS_DOT:
            return {1, 1};
        case PS_DASHDOT:
            return geometric ? std::vector<DWORD>{3, 1, 1, 1} : std::vector<DWORD>{3, 2, 1, 2};
        case PS_DASHDOTDOT:
            return {3, 1, 1, 1, 1, 1};
        case PS_USERSTYLE:
            return pen.userStyle;
        default:
            return {};
    }
}

ULONG EndCapOf(DWORD style) {
    switch (style & PS_ENDCAP_MASK) {
        case PS_ENDCAP_SQUARE:
            return ENDCAP_SQUARE;
        case PS_ENDCAP_FLAT:
            return ENDCAP_BUTT;
        default:
            return ENDCAP_ROUND;
    }
}

ULONG JoinOf(DWORD style) {
    switch (style & PS_JOIN_MASK) {
        case PS_JOIN_BEVEL:
            return JOIN_BEVEL;
        case PS_JOIN_MITER:
            return JOIN_MITER;
        default:
            return JOIN_ROUND;
    }
}

// Pixels per style unit of cosmetic lines, from the device's style steps.
LONG StyleStep(const GDIINFO& caps) {
    if (caps.xStyleStep <= 0 || caps.denStyleStep <= 0)
        return 1;
    return std::max<LONG>(1, caps.denStyleStep / caps.xStyleStep);
}

std::vector<FLOAT_LONG> GeometricStyle(const Pen& pen) {
    const bool userStyle = (pen.style & PS_STYLE_MASK) == PS_USERSTYLE;
    const FLOATL unit = userStyle ? 1.0f : static_cast<FLOATL>(pen.width);
    std::vector<FLOAT_LONG> style;
    for (const DWORD length : DashPattern(pen, true)) {
        FLOAT_LONG entry;
        entry.e = static_cast<FLOATL>(length) * unit;
        style.push_back(entry);
    }
    return style;
}

std::vector<FLOAT_LONG> CosmeticStyle(const Pen& pen, LONG step) {
    std::vector<FLOAT_LONG> style;
    for (const DWORD length : DashPattern(pen, false)) {
        FLOAT_LONG entry;
        entry.l = static_cast<LONG>(std::min<DWORD>(length, 0xFFFF)) * step;
        style.push_back(entry);
    }
    return style;
}

// A DIB section (or other bitmap with its own colours) of 1 bpp.
bool IsOneBitDib(const DeviceContext& dc) {
    const SURFOBJ* surface = dc.Target().surface;
    return surface && surface->iBitmapFormat == BMF_1BPP && !dc.DrawsMonochrome() &&
           dc.Colors().Mode() == PAL_INDEXED;
}

bool IsTwoColor(const Palette& palette) {
    return palette.Mode() == PAL_INDEXED && palette.Colors().size() <= 2;
}

}  // namespace

ULONG ColorValue(const DeviceContext& dc, COLORREF color, ColorUse use) {
    color &= 0xFFFFFF;
    const COLORREF background = dc.attributes.backgroundColor & 0xFFFFFF;
    if (use == ColorUse::Pen && dc.DrawsMonochrome())
        return color == 0xFFFFFF || color == background ? 1 : 0;
    const Palette& colors = dc.Colors();
    if (use != ColorUse::Plain && IsOneBitDib(dc)) {
        const auto& entries = colors.Colors();
        const auto exact = std::find(entries.begin(), entries.end(), color);
        if (exact != entries.end())
            return static_cast<ULONG>(exact - entries.begin());
        return colors.ValueOf(background) ^ 1;
    }
    return colors.ValueOf(color);
}

std::unique_ptr<Brush> SolidBrush(const DeviceContext& dc, COLORREF color, ColorUse use) {
    return Brush::Solid(ColorValue(dc, color, use), color & 0xFFFFFF);
}

std::unique_ptr<Brush> RealizeBrush(const DeviceContext& dc, const LogicalBrush& brush,
                                    ColorUse use) {
    switch (brush.log.lbStyle) {
        case BS_SOLID:
            return SolidBrush(dc, brush.log.lbColor, use);
        case BS_HATCHED:
            return Brush::Hatched(static_cast<Hatch>(brush.log.lbHatch),
                                  ColorValue(dc, brush.log.lbColor, use),
                                  ColorValue(dc, dc.attributes.backgroundColor));
        case BS_PATTERN: {
            const Bitmap& pattern = *brush.pattern;
            const auto xlate =
                SourceXlate(dc, pattern.palette, pattern.monochrome, dc.attributes.backgroundColor);
            return Brush::Pattern(pattern.surface->object, xlate.get());
        }
        default:
            return nullptr;
    }
}

MIX MixOf(const DeviceContext& dc) {
    const MIX foreground = static_cast<MIX>(dc.attributes.rop2);
    const MIX background = dc.attributes.backgroundMode == TRANSPARENT ? R2_NOP : foreground;
    return foreground | background << 8;
}

std::unique_ptr<Xlate> SourceXlate(const DeviceContext& dc, const Palette& source,
                                   bool sourceMonochrome, COLORREF sourceBackground) {
    if (dc.DrawsMonochrome() && !sourceMonochrome && !IsTwoColor(source))
        return MakeXlateToMono(source, sourceBackground & 0xFFFFFF);
    if (sourceMonochrome && !dc.DrawsMonochrome()) {
        const Palette colors = Palette::Indexed(
            {dc.attributes.textColor & 0xFFFFFF, dc.attributes.backgroundColor & 0xFFFFFF});
        return MakeXlate(colors, dc.Colors());
    }
    return MakeXlate(source, dc.Colors());
}

LINEATTRS* RealizedPen::Attributes() {
    line_.cstyle = static_cast<ULONG>(style_.size());
    line_.pstyle = style_.empty() ? nullptr : style_.data();
    return &line_;
}

bool RealizedPen::IsCosmeticSolid() const {
    return !(line_.fl & (LA_GEOMETRIC | LA_ALTERNATE)) && style_.empty();
}

LONG RealizedPen::Reach() const {
    if (!(line_.fl & LA_GEOMETRIC))
        return 1;
    constexpr double kFarthest = 1 << 20;
    const double spread = line_.iJoin == JOIN_MITER ? line_.eMiterLimit : 1.5;
    return static_cast<LONG>(std::min(line_.elWidth.e / 2 * spread, kFarthest)) + 1;
}

std::optional<RealizedPen> RealizedPen::GapPen(const DeviceContext& dc) const {
    const bool styled = !style_.empty() || (line_.fl & LA_ALTERNATE);
    if ((line_.fl & LA_GEOMETRIC) || !styled || dc.attributes.backgroundMode != OPAQUE)
        return std::nullopt;
    RealizedPen gaps;
    gaps.line_ = line_;
    gaps.line_.fl ^= LA_STARTGAP;
    gaps.style_ = style_;
    gaps.brush_ = SolidBrush(dc, dc.attributes.backgroundColor, ColorUse::Pen);
    return gaps;
}

std::optional<RealizedPen> RealizePen(const DeviceContext& dc) {
    const Pen& pen = *dc.attributes.pen.object;
    const DWORD kind = pen.style & PS_STYLE_MASK;
    if (kind == PS_NULL)
        return std::nullopt;
    RealizedPen realized;
    if (IsGeometric(pen)) {
        realized.brush_ = RealizeBrush(dc, pen.brush, ColorUse::Pen);
        realized.line_.fl = LA_GEOMETRIC;
        realized.line_.iJoin = JoinOf(pen.style);
        realized.line_.iEndCap = EndCapOf(pen.style);
        realized.line_.elWidth.e = static_cast<FLOATL>(pen.width);
        realized.line_.eMiterLimit = kMiterLimit;
        // A wide pen of CreatePen is always solid.
        if (pen.extended)
            realized.style_ = GeometricStyle(pen);
        realized.insideFrame_ = kind == PS_INSIDEFRAME;
    } else {
        realized.brush_ = SolidBrush(dc, pen.brush.log.lbColor, ColorUse::Pen);
        realized.line_.elWidth.l = 1;
        if (kind == PS_ALTERNATE)
            realized.line_.fl = LA_ALTERNATE;
        realized.style_ = CosmeticStyle(pen, StyleStep(dc.Caps()));
    }
    if (!realized.brush_)
        return std::nullopt;
    if (!realized.style_.empty())
        realized.line_.fl |= LA_STYLED;
    return realized;
}

}  // namespace platform::gdi
