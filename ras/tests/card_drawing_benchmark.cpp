// The sample card drawn on a printer DC of the installed driver (the page and its object map),
// against cairo drawing the same card and map on images of the same size, and against one
// memory pass writing every pixel of both.
#include <cairo-ft.h>

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <windows.h>

#include "benchmark_ratio.h"
#include "card_page.h"
#include "card_printer.h"
#include "sample_card_drawing.h"
#include "temp_root.h"

namespace {

constexpr int kCardWidth = 1016;
constexpr int kCardHeight = 642;

SIZE PageSize() {
    CardPage card(CardDevmode(kBaltremDriver, kCardPrinter));
    return {GetDeviceCaps(card.Dc(), HORZRES), GetDeviceCaps(card.Dc(), VERTRES)};
}

void CountPixels(benchmark::State& state, SIZE page) {
    state.SetItemsProcessed(state.iterations() * page.cx * page.cy);
}

void DriverCard(benchmark::State& state) {
    CardPage card(CardDevmode(kBaltremDriver, kCardPrinter));
    if (card.Pdev() == nullptr || card.Pdev()->ObjectMap == nullptr)
        state.SkipWithError("the page has no object map");
    const CardPictures pictures;
    for (auto _ : state) {
        if (!DrawSampleCard(card.Dc(), pictures))
            state.SkipWithError("a drawing call failed");
    }
    CountPixels(state, PageSize());
}

void MemoryPass(benchmark::State& state) {
    const SIZE page = PageSize();
    std::vector<BYTE> pixels(static_cast<size_t>((page.cx * 3 + 3) / 4 * 4) * page.cy);
    std::vector<BYTE> map(static_cast<size_t>((page.cx + 3) / 4 * 4) * page.cy);
    for (auto _ : state) {
        std::memset(pixels.data(), 0xFF, pixels.size());
        std::memset(map.data(), 0, map.size());
        benchmark::ClobberMemory();
    }
    CountPixels(state, page);
}

// The card as the sample application lays it out, drawn with cairo on one image: colours for
// the page, the object kinds (as grey levels) for the map.
class CairoCard {
public:
    CairoCard(cairo_surface_t* target, SIZE page, bool map)
        : cr_(cairo_create(target)), page_(page), map_(map) {
        cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
        cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
        cairo_set_font_options(cr_, options);
        cairo_font_options_destroy(options);
    }
    ~CairoCard() { cairo_destroy(cr_); }

    void Draw(cairo_font_face_t* regular, cairo_font_face_t* bold, cairo_surface_t* colourPhoto,
              cairo_surface_t* greyPhoto) {
        Colour(16, 64, 140, 16);
        Box(0, 0, kCardWidth, 140);
        Colour(250, 190, 40, 16);
        cairo_arc(cr_, X(78), Y(70), X(48), 0, 2 * 3.14159265);
        cairo_fill(cr_);
        Colour(20, 140, 90, 16);
        cairo_move_to(cr_, X(52), Y(98));
        cairo_line_to(cr_, X(78), Y(38));
        cairo_line_to(cr_, X(104), Y(98));
        cairo_fill(cr_);
        Text(bold, 150, 42, 58, 250, 190, 40, 4, "STAFF IDENTITY CARD");
        Colour(250, 190, 40, 16);
        Line(Y(6), 0, 146, kCardWidth, 146);
        Picture(colourPhoto, 40, 180, 280, 480, 1);
        Colour(0, 0, 0, 32);
        Line(1, 36, 176, 284, 176);
        Line(1, 284, 176, 284, 484);
        Line(1, 284, 484, 36, 484);
        Line(1, 36, 484, 36, 176);
        Text(bold, 320, 190, 60, 0, 0, 0, 8, "Alex Sample");
        Colour(0, 0, 0, 32);
        Line(1, 320, 268, 960, 268);
        Text(regular, 320, 285, 36, 0, 0, 0, 8, "Employee No. 0042 1337");
        Text(regular, 320, 335, 36, 0, 0, 0, 8, "Department: Engineering");
        Text(regular, 320, 385, 36, 0, 0, 0, 8, "Valid until: 12/2027");
        Colour(0, 0, 0, 32);
        const int bars[] = {3, 1, 2, 1, 1, 3, 2, 1, 1, 2, 3, 1, 2, 2, 1, 3, 1, 1, 2, 1};
        for (int i = 0, x = 40; i < 20; x += bars[i] * 4, ++i) {
            if (i % 2 == 0)
                Box(x, 510, x + bars[i] * 4, 580);
        }
        Picture(greyPhoto, 840, 420, 960, 570, 2);
        Colour(16, 64, 140, 16);
        Box(0, 606, kCardWidth, kCardHeight);
    }

private:
    double X(int x) const { return x * page_.cx / kCardWidth; }
    double Y(int y) const { return y * page_.cy / kCardHeight; }

    void Colour(int red, int green, int blue, int kind) {
        if (map_)
            cairo_set_source_rgba(cr_, 0, 0, 0, kind / 255.0);
        else
            cairo_set_source_rgb(cr_, red / 255.0, green / 255.0, blue / 255.0);
    }
    void Box(int left, int top, int right, int bottom) {
        cairo_rectangle(cr_, X(left), Y(top), X(right) - X(left), Y(bottom) - Y(top));
        cairo_fill(cr_);
    }
    void Line(double width, int x1, int y1, int x2, int y2) {
        cairo_set_line_width(cr_, width);
        cairo_move_to(cr_, X(x1), Y(y1));
        cairo_line_to(cr_, X(x2), Y(y2));
        cairo_stroke(cr_);
    }
    void Text(cairo_font_face_t* face, int x, int y, int height, int red, int green, int blue,
              int kind, const char* text) {
        Colour(red, green, blue, kind);
        cairo_set_font_face(cr_, face);
        cairo_set_font_size(cr_, Y(height));
        cairo_move_to(cr_, X(x), Y(y) + Y(height));
        cairo_show_text(cr_, text);
    }
    void Picture(cairo_surface_t* picture, int left, int top, int right, int bottom, int kind) {
        if (map_) {
            Colour(0, 0, 0, kind);
            Box(left, top, right, bottom);
            return;
        }
        cairo_save(cr_);
        cairo_translate(cr_, X(left), Y(top));
        cairo_scale(cr_, (X(right) - X(left)) / cairo_image_surface_get_width(picture),
                    (Y(bottom) - Y(top)) / cairo_image_surface_get_height(picture));
        cairo_set_source_surface(cr_, picture, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
        cairo_paint(cr_);
        cairo_restore(cr_);
    }

    cairo_t* cr_;
    SIZE page_;
    bool map_;
};

// The sample's bottom-up DIB as a cairo image.
cairo_surface_t* CairoPicture(const DibPicture& picture) {
    cairo_surface_t* image =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.Width(), picture.Height());
    auto* pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(image));
    const int stride = cairo_image_surface_get_stride(image) / 4;
    const BITMAPINFOHEADER& header = picture.Info()->bmiHeader;
    const auto* bits = static_cast<const BYTE*>(picture.Bits());
    const LONG rowBytes = (picture.Width() * header.biBitCount / 8 + 3) / 4 * 4;
    for (LONG y = 0; y < picture.Height(); ++y) {
        const BYTE* row = bits + static_cast<size_t>(picture.Height() - 1 - y) * rowBytes;
        for (LONG x = 0; x < picture.Width(); ++x) {
            uint32_t pixel = 0;
            if (header.biBitCount == 24) {
                pixel = row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16;
            } else {
                const RGBQUAD& entry = picture.Info()->bmiColors[row[x]];
                pixel = entry.rgbBlue | entry.rgbGreen << 8 | entry.rgbRed << 16;
            }
            pixels[y * stride + x] = pixel;
        }
    }
    cairo_surface_mark_dirty(image);
    return image;
}

void CairoCardAndMap(benchmark::State& state) {
    const SIZE page = PageSize();
    FT_Library library = nullptr;
    FT_Face regularFace = nullptr, boldFace = nullptr;
    FT_Init_FreeType(&library);
    FT_New_Face(library, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &regularFace);
    FT_New_Face(library, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0, &boldFace);
    cairo_font_face_t* regular = cairo_ft_font_face_create_for_ft_face(regularFace, 0);
    cairo_font_face_t* bold = cairo_ft_font_face_create_for_ft_face(boldFace, 0);
    const CardPictures pictures;
    cairo_surface_t* colourPhoto = CairoPicture(pictures.photo);
    cairo_surface_t* greyPhoto = CairoPicture(pictures.ghost);
    cairo_surface_t* pixels = cairo_image_surface_create(CAIRO_FORMAT_RGB24, page.cx, page.cy);
    cairo_surface_t* map = cairo_image_surface_create(CAIRO_FORMAT_A8, page.cx, page.cy);
    {
        CairoCard onPage(pixels, page, false);
        CairoCard onMap(map, page, true);
        for (auto _ : state) {
            onPage.Draw(regular, bold, colourPhoto, greyPhoto);
            onMap.Draw(regular, bold, colourPhoto, greyPhoto);
            cairo_surface_flush(pixels);
            cairo_surface_flush(map);
        }
    }
    for (cairo_surface_t* surface : {pixels, map, colourPhoto, greyPhoto})
        cairo_surface_destroy(surface);
    cairo_font_face_destroy(regular);
    cairo_font_face_destroy(bold);
    FT_Done_Face(regularFace);
    FT_Done_Face(boldFace);
    FT_Done_FreeType(library);
    CountPixels(state, page);
}

}  // namespace

int main(int argc, char** argv) {
    testing_support::TestRoot();
    UseTestClock();
    InstallCardPrinter(kCardPrinter, kBaltremDriver);
    using testing_support::Compare;
    using testing_support::Measure;
    Measure("card/driver", DriverCard);
    Measure("card/cairo", CairoCardAndMap);
    Measure("card/memory_pass", MemoryPass);
    Compare("card through the driver, against cairo", "card/driver", "card/cairo");
    Compare("card through the driver, against one pass", "card/driver", "card/memory_pass");
    return testing_support::RunMeasurements(argc, argv);
}
