// The engine's main drawing operations against pixman and cairo doing the same work on the same
// number of pixels: solid fills, straight copies, halftoned stretches, text and path fills.
#include <cairo-ft.h>
#include <pixman.h>

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include <windows.h>

#include "benchmark_ratio.h"
#include "gdi_engine/brush.h"
#include "gdi_engine/font.h"
#include "gdi_engine/path.h"
#include "gdi_engine/pixel_access.h"
#include "gdi_engine/surface.h"
#include "gdi_engine/text_string.h"
#include "gdi_engine/xlate.h"
#include "temp_root.h"

namespace {

using platform::gdi::Surface;

constexpr LONG kWidth = 1024;
constexpr LONG kHeight = 640;
constexpr RECTL kArea{12, 20, 1012, 620};
constexpr char kFontFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr LONG kEmPixels = 48;
constexpr char16_t kText[] = u"Employee No. 0042 1337";
constexpr int kGlyphs = 22;

int64_t AreaPixels() {
    return int64_t{kArea.right - kArea.left} * (kArea.bottom - kArea.top);
}

std::unique_ptr<Surface> Bitmap(LONG width, LONG height, ULONG format) {
    auto bitmap = platform::gdi::NewBitmap({width, height}, format);
    auto* bytes = static_cast<BYTE*>(bitmap->object.pvBits);
    for (ULONG i = 0; i < bitmap->object.cjBits; ++i)
        bytes[i] = static_cast<BYTE>(i * 7 + i / 1024);
    return bitmap;
}

pixman_image_t* PixmanImageOf(Surface& bitmap, pixman_format_code_t format) {
    return pixman_image_create_bits(
        format, bitmap.object.sizlBitmap.cx, bitmap.object.sizlBitmap.cy,
        static_cast<uint32_t*>(bitmap.object.pvScan0), bitmap.object.lDelta);
}

struct PixmanDeleter {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, PixmanDeleter>;

void CountPixels(benchmark::State& state, int64_t pixels) {
    state.SetItemsProcessed(state.iterations() * pixels);
}

// Solid fills: the page (24 bpp) and the object map (8 bpp).

void EngineSolidFill(benchmark::State& state, ULONG format) {
    auto target = Bitmap(kWidth, kHeight, format);
    BRUSHOBJ brush{0x00305070, nullptr, 0};
    RECTL area = kArea;
    for (auto _ : state) {
        EngBitBlt(&target->object, nullptr, nullptr, nullptr, nullptr, &area, nullptr, nullptr,
                  &brush, nullptr, 0xF0F0);
    }
    CountPixels(state, AreaPixels());
}

void PixmanSolidFill(benchmark::State& state, pixman_format_code_t format) {
    auto target = Bitmap(kWidth, kHeight, format == PIXMAN_a8 ? BMF_8BPP : BMF_24BPP);
    PixmanImage image(PixmanImageOf(*target, format));
    const pixman_color_t colour{0x7070, 0x5050, 0x3030, 0xFFFF};
    const pixman_rectangle16_t rect{kArea.left, kArea.top, kArea.right - kArea.left,
                                    kArea.bottom - kArea.top};
    for (auto _ : state)
        pixman_image_fill_rectangles(PIXMAN_OP_SRC, image.get(), &colour, 1, &rect);
    CountPixels(state, AreaPixels());
}

// Straight copies between 24 bpp bitmaps.

void EngineCopy(benchmark::State& state) {
    auto source = Bitmap(kWidth, kHeight, BMF_24BPP);
    auto target = Bitmap(kWidth, kHeight, BMF_24BPP);
    RECTL area = kArea;
    POINTL from{0, 0};
    for (auto _ : state)
        EngCopyBits(&target->object, &source->object, nullptr, nullptr, &area, &from);
    CountPixels(state, AreaPixels());
}

void PixmanCopy(benchmark::State& state) {
    auto source = Bitmap(kWidth, kHeight, BMF_24BPP);
    auto target = Bitmap(kWidth, kHeight, BMF_24BPP);
    PixmanImage from(PixmanImageOf(*source, PIXMAN_r8g8b8));
    PixmanImage to(PixmanImageOf(*target, PIXMAN_r8g8b8));
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, from.get(), nullptr, to.get(), 0, 0, 0, 0,
                                 kArea.left, kArea.top, kArea.right - kArea.left,
                                 kArea.bottom - kArea.top);
    }
    CountPixels(state, AreaPixels());
}

// Halftoned stretches of a blue-first (DIB) picture onto a red-first page: enlarged four times
// (each page pixel stands for one picture pixel) and shrunk four times (for sixteen).

struct StretchCase {
    SIZEL source;
    SIZEL target;
};
constexpr StretchCase kEnlarge{{120, 150}, {480, 600}};
constexpr StretchCase kShrink{{1920, 2400}, {480, 600}};

void EngineHalftone(benchmark::State& state, StretchCase shape) {
    auto source = Bitmap(shape.source.cx, shape.source.cy, BMF_24BPP);
    auto target = Bitmap(kWidth, kHeight, BMF_24BPP);
    auto xlate =
        platform::gdi::MakeXlate(platform::gdi::Palette::Bgr(), platform::gdi::Palette::Rgb());
    RECTL to{0, 0, shape.target.cx, shape.target.cy};
    RECTL from{0, 0, shape.source.cx, shape.source.cy};
    for (auto _ : state) {
        EngStretchBlt(&target->object, &source->object, nullptr, nullptr, xlate.get(), nullptr,
                      nullptr, &to, &from, nullptr, HALFTONE);
    }
    CountPixels(state, int64_t{shape.target.cx} * shape.target.cy);
}

// Pixman's nearest pixel when enlarging, a box filter (the average of the footprint) when
// shrinking, with the same channel swap.
void PixmanStretch(benchmark::State& state, StretchCase shape) {
    auto source = Bitmap(shape.source.cx, shape.source.cy, BMF_24BPP);
    auto target = Bitmap(kWidth, kHeight, BMF_24BPP);
    PixmanImage from(PixmanImageOf(*source, PIXMAN_b8g8r8));
    PixmanImage to(PixmanImageOf(*target, PIXMAN_r8g8b8));
    pixman_transform_t scale;
    pixman_transform_init_scale(&scale,
                                pixman_double_to_fixed(double(shape.source.cx) / shape.target.cx),
                                pixman_double_to_fixed(double(shape.source.cy) / shape.target.cy));
    pixman_image_set_transform(from.get(), &scale);
    if (shape.source.cx < shape.target.cx) {
        pixman_image_set_filter(from.get(), PIXMAN_FILTER_NEAREST, nullptr, 0);
    } else {
        int count = 0;
        const pixman_fixed_t factor =
            pixman_double_to_fixed(double(shape.source.cx) / shape.target.cx);
        pixman_fixed_t* params = pixman_filter_create_separable_convolution(
            &count, factor, factor, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX,
            PIXMAN_KERNEL_BOX, 1, 1);
        pixman_image_set_filter(from.get(), PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, count);
        free(params);
    }
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, from.get(), nullptr, to.get(), 0, 0, 0, 0, 0, 0,
                                 shape.target.cx, shape.target.cy);
    }
    CountPixels(state, int64_t{shape.target.cx} * shape.target.cy);
}

// Text: one line of 22 glyphs with a 48-pixel em, black on the page.

LOGFONTW TextFont() {
    LOGFONTW request{};
    request.lfHeight = -kEmPixels;
    request.lfWeight = FW_NORMAL;
    std::u16string_view face = u"Arial";
    face.copy(request.lfFaceName, face.size());
    return request;
}

void DrawText(Surface& target, platform::gdi::Font& font) {
    platform::gdi::TextString text(font, kText, {40, 300});
    BRUSHOBJ black{0, nullptr, 0};
    EngTextOut(&target.object, &text, &font, nullptr, nullptr, nullptr, &black, nullptr, nullptr,
               0x0D0D);
}

void EngineText(benchmark::State& state) {
    auto target = Bitmap(kWidth, kHeight, BMF_24BPP);
    auto font = platform::gdi::Font::Realize(TextFont(), {300, 300});
    for (auto _ : state)
        DrawText(*target, *font);
    CountPixels(state, kGlyphs);
}

void EngineTextNewFont(benchmark::State& state) {
    auto target = Bitmap(kWidth, kHeight, BMF_24BPP);
    for (auto _ : state) {
        auto font = platform::gdi::Font::Shared(TextFont(), {300, 300});
        DrawText(*target, *font);
    }
    CountPixels(state, kGlyphs);
}

struct CairoImage {
    explicit CairoImage(cairo_format_t format)
        : surface(cairo_image_surface_create(format, kWidth, kHeight)),
          context(cairo_create(surface)) {
        cairo_set_antialias(context, CAIRO_ANTIALIAS_NONE);
    }
    ~CairoImage() {
        cairo_destroy(context);
        cairo_surface_destroy(surface);
    }
    cairo_surface_t* surface;
    cairo_t* context;
};

void CairoText(benchmark::State& state) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_Init_FreeType(&library);
    FT_New_Face(library, kFontFile, 0, &face);
    {
        CairoImage image(CAIRO_FORMAT_RGB24);
        cairo_font_face_t* fontFace = cairo_ft_font_face_create_for_ft_face(face, 0);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
        cairo_set_font_options(image.context, options);
        cairo_set_font_face(image.context, fontFace);
        cairo_set_font_size(image.context, kEmPixels);
        cairo_set_source_rgb(image.context, 0, 0, 0);
        for (auto _ : state) {
            cairo_move_to(image.context, 40, 300);
            cairo_show_text(image.context, "Employee No. 0042 1337");
            cairo_surface_flush(image.surface);
        }
        cairo_font_options_destroy(options);
        cairo_font_face_destroy(fontFace);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    CountPixels(state, kGlyphs);
}

// Path fills: an ellipse of 600 x 400 pixels (four Béziers), solid.

constexpr double kKappa = 0.5522847498;
constexpr double kCentreX = 500, kCentreY = 320, kRadiusX = 300, kRadiusY = 200;

POINTFIX Fix(double x, double y) {
    return {static_cast<FIX>(x * 16), static_cast<FIX>(y * 16)};
}

platform::gdi::Path EllipsePath() {
    platform::gdi::Path path;
    const double kx = kKappa * kRadiusX, ky = kKappa * kRadiusY;
    const double l = kCentreX - kRadiusX, r = kCentreX + kRadiusX;
    const double t = kCentreY - kRadiusY, b = kCentreY + kRadiusY;
    path.MoveTo(Fix(r, kCentreY));
    path.BezierTo(Fix(r, kCentreY + ky), Fix(kCentreX + kx, b), Fix(kCentreX, b));
    path.BezierTo(Fix(kCentreX - kx, b), Fix(l, kCentreY + ky), Fix(l, kCentreY));
    path.BezierTo(Fix(l, kCentreY - ky), Fix(kCentreX - kx, t), Fix(kCentreX, t));
    path.BezierTo(Fix(kCentreX + kx, t), Fix(r, kCentreY - ky), Fix(r, kCentreY));
    path.CloseFigure();
    return path;
}

int64_t EllipsePixels() {
    return static_cast<int64_t>(3.14159265 * kRadiusX * kRadiusY);
}

void EnginePathFill(benchmark::State& state, ULONG format) {
    auto target = Bitmap(kWidth, kHeight, format);
    platform::gdi::Path path = EllipsePath();
    BRUSHOBJ brush{0x00305070, nullptr, 0};
    for (auto _ : state)
        EngFillPath(&target->object, &path, nullptr, &brush, nullptr, 0x0D0D, FP_WINDINGMODE);
    CountPixels(state, EllipsePixels());
}

void CairoPathFill(benchmark::State& state, cairo_format_t format) {
    CairoImage image(format);
    cairo_t* cr = image.context;
    const double kx = kKappa * kRadiusX, ky = kKappa * kRadiusY;
    const double l = kCentreX - kRadiusX, r = kCentreX + kRadiusX;
    const double t = kCentreY - kRadiusY, b = kCentreY + kRadiusY;
    cairo_set_source_rgb(cr, 0.44, 0.31, 0.19);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (auto _ : state) {
        cairo_move_to(cr, r, kCentreY);
        cairo_curve_to(cr, r, kCentreY + ky, kCentreX + kx, b, kCentreX, b);
        cairo_curve_to(cr, kCentreX - kx, b, l, kCentreY + ky, l, kCentreY);
        cairo_curve_to(cr, l, kCentreY - ky, kCentreX - kx, t, kCentreX, t);
        cairo_curve_to(cr, kCentreX + kx, t, r, kCentreY - ky, r, kCentreY);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_surface_flush(image.surface);
    }
    CountPixels(state, EllipsePixels());
}

void Register() {
    using testing_support::Compare;
    using testing_support::Measure;
    Measure("solid_fill_24bpp/engine", [](auto& s) { EngineSolidFill(s, BMF_24BPP); });
    Measure("solid_fill_24bpp/pixman", [](auto& s) { PixmanSolidFill(s, PIXMAN_r8g8b8); });
    Measure("solid_fill_8bpp/engine", [](auto& s) { EngineSolidFill(s, BMF_8BPP); });
    Measure("solid_fill_8bpp/pixman", [](auto& s) { PixmanSolidFill(s, PIXMAN_a8); });
    Measure("srccopy_24bpp/engine", EngineCopy);
    Measure("srccopy_24bpp/pixman", PixmanCopy);
    Measure("halftone_enlarge/engine", [](auto& s) { EngineHalftone(s, kEnlarge); });
    Measure("halftone_enlarge/pixman", [](auto& s) { PixmanStretch(s, kEnlarge); });
    Measure("halftone_shrink/engine", [](auto& s) { EngineHalftone(s, kShrink); });
    Measure("halftone_shrink/pixman", [](auto& s) { PixmanStretch(s, kShrink); });
    Measure("text/engine", EngineText);
    Measure("text_new_font/engine", EngineTextNewFont);
    Measure("text/cairo", CairoText);
    Measure("path_fill_24bpp/engine", [](auto& s) { EnginePathFill(s, BMF_24BPP); });
    Measure("path_fill_24bpp/cairo", [](auto& s) { CairoPathFill(s, CAIRO_FORMAT_RGB24); });
    Measure("path_fill_8bpp/engine", [](auto& s) { EnginePathFill(s, BMF_8BPP); });
    Measure("path_fill_8bpp/cairo", [](auto& s) { CairoPathFill(s, CAIRO_FORMAT_A8); });
    Compare("solid fill, 24 bpp", "solid_fill_24bpp/engine", "solid_fill_24bpp/pixman");
    Compare("solid fill, 8 bpp", "solid_fill_8bpp/engine", "solid_fill_8bpp/pixman");
    Compare("SRCCOPY, 24 bpp", "srccopy_24bpp/engine", "srccopy_24bpp/pixman");
    Compare("HALFTONE stretch, enlarging", "halftone_enlarge/engine", "halftone_enlarge/pixman");
    Compare("HALFTONE stretch, shrinking", "halftone_shrink/engine", "halftone_shrink/pixman");
    Compare("text, font kept", "text/engine", "text/cairo");
    Compare("text, new font per call", "text_new_font/engine", "text/cairo");
    Compare("path fill, 24 bpp", "path_fill_24bpp/engine", "path_fill_24bpp/cairo");
    Compare("path fill, 8 bpp", "path_fill_8bpp/engine", "path_fill_8bpp/cairo");
}

}  // namespace

int main(int argc, char** argv) {
    testing_support::TestRoot();
    Register();
    return testing_support::RunMeasurements(argc, argv);
}
