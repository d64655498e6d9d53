#include "gdi_application/stock_objects.h"

#include <array>
#include <cstring>

#include <platform_extensions.h>

#include "gdi_application/bitmap_palettes.h"
#include "gdi_application/gdi_objects.h"

namespace platform::gdi {
namespace {

struct StockFont {
    int index;
    LONG height;
    LONG weight;
    BYTE pitchAndFamily;
    const char16_t* face;
};

constexpr StockFont kStockFonts[] = {
    {OEM_FIXED_FONT, 12, FW_NORMAL, FIXED_PITCH | FF_MODERN, u"Terminal"},
    {ANSI_FIXED_FONT, 12, FW_NORMAL, FIXED_PITCH | FF_MODERN, u"Courier"},
    {ANSI_VAR_FONT, 12, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, u"MS Sans Serif"},
    {SYSTEM_FONT, 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, u"System"},
    {DEVICE_DEFAULT_FONT, 16, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, u"System"},
    {SYSTEM_FIXED_FONT, 16, FW_NORMAL, FIXED_PITCH | FF_MODERN, u"Fixedsys"},
    {DEFAULT_GUI_FONT, -11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, u"MS Shell Dlg"},
};

struct StockBrush {
    int index;
    UINT style;
    COLORREF color;
};

constexpr StockBrush kStockBrushes[] = {
    {WHITE_BRUSH, BS_SOLID, 0xFFFFFF}, {LTGRAY_BRUSH, BS_SOLID, 0xC0C0C0},
    {GRAY_BRUSH, BS_SOLID, 0x808080},  {DKGRAY_BRUSH, BS_SOLID, 0x404040},
    {BLACK_BRUSH, BS_SOLID, 0x000000}, {NULL_BRUSH, BS_NULL, 0},
};

struct StockPen {
    int index;
    DWORD style;
    COLORREF color;
};

constexpr StockPen kStockPens[] = {
    {WHITE_PEN, PS_SOLID, 0xFFFFFF},
    {BLACK_PEN, PS_SOLID, 0x000000},
    {NULL_PEN, PS_NULL, 0},
};

constexpr size_t kStockCount = DEFAULT_GUI_FONT + 1;

LOGFONTW LogFontOf(const StockFont& stock) {
    LOGFONTW font{};
    font.lfHeight = stock.height;
    font.lfWeight = stock.weight;
    font.lfCharSet = ANSI_CHARSET;
    font.lfPitchAndFamily = stock.pitchAndFamily;
    std::memcpy(font.lfFaceName, stock.face,
                std::char_traits<char16_t>::length(stock.face) * sizeof(WCHAR));
    return font;
}

std::array<HGDIOBJ, kStockCount> MakeStockObjects() {
    std::array<HGDIOBJ, kStockCount> objects{};
    for (const StockBrush& brush : kStockBrushes) {
        objects[brush.index] = AddStockObject(
            std::make_shared<const LogicalBrush>(LogicalBrush{{brush.style, brush.color, 0}, {}}));
    }
    for (const StockPen& pen : kStockPens) {
        const LogicalBrush color{{BS_SOLID, pen.color, 0}, {}};
        objects[pen.index] =
            AddStockObject(std::make_shared<const Pen>(Pen{pen.style, 0, color, {}, false}));
    }
    for (const StockFont& font : kStockFonts)
        objects[font.index] = AddStockObject(std::make_shared<const LOGFONTW>(LogFontOf(font)));
    return objects;
}

}  // namespace

HBITMAP DefaultBitmap() {
    static const HBITMAP bitmap = [] {
        auto object = std::make_shared<Bitmap>(
            Bitmap{NewBitmap({1, 1}, BMF_1BPP), DeviceBitmapPalette(BMF_1BPP), true, {}, {}});
        return static_cast<HBITMAP>(AddStockObject(std::move(object)));
    }();
    return bitmap;
}

}  // namespace platform::gdi

HGDIOBJ GetStockObject(int object) try {
    static const auto objects = platform::gdi::MakeStockObjects();
    if (object < 0 || static_cast<size_t>(object) >= objects.size())
        return nullptr;
    return objects[object];
}
EXPORT_GUARD(nullptr)
