#include "pictures.h"

#include <array>
#include <cmath>
#include <string>

#include "drawing_kit.h"

namespace bitmap_art {
namespace {

constexpr std::array<const char*, 4> kModelNames = {"Osprel 2e", "Mirel 2e", "Mirel +L", "Tarvo"};
constexpr std::array<Colour, 4> kPrinterColours = {
    {{0.30, 0.34, 0.42}, {0.62, 0.64, 0.68}, {0.20, 0.36, 0.58}, {0.42, 0.22, 0.30}}};

const char* ModelName(int index) {
    return kModelNames[index % kModelNames.size()];
}

void Gauge(cairo_t* cr, double w, double h, bool colour, double level) {
    Fill(cr, kWhite);
    const double cx = w / 2;
    const double cy = h * 0.85;
    const double radius = std::min(w / 2, h) * 0.75;
    cairo_set_line_width(cr, radius * 0.22);
    for (int step = 0; step < 10; ++step) {
        const double a0 = M_PI + step * M_PI / 10;
        cairo_arc(cr, cx, cy, radius, a0, a0 + M_PI / 10 - 0.02);
        const double t = step / 9.0;
        SetColour(cr, colour ? Colour{t, 0.8 - 0.6 * t, 1 - t}
                             : Colour{1 - t * 0.8, 1 - t * 0.8, 1 - t * 0.8});
        cairo_stroke(cr);
    }
    Arrow(cr, cx, cy, cx + std::cos(M_PI + level * M_PI) * radius * 0.95,
          cy + std::sin(M_PI + level * M_PI) * radius * 0.95, std::max(1.5, radius * 0.06), kInk);
}

void Folder(cairo_t* cr, double w, double h) {
    Fill(cr, {0.94, 0.94, 0.94});
    RoundedRectangle(cr, w * 0.08, h * 0.18, w * 0.4, h * 0.2, 1.5);
    SetColour(cr, {0.85, 0.65, 0.2});
    cairo_fill(cr);
    RoundedRectangle(cr, w * 0.08, h * 0.3, w * 0.84, h * 0.58, 2);
    SetColour(cr, {0.96, 0.78, 0.3});
    cairo_fill(cr);
}

void DrawGauges(cairo_t* cr, const Picture& p) {
    const double w = p.width;
    const double h = p.height;
    switch (p.id) {
        case 10838:
            Fill(cr, kWhite);
            Card(cr, 4, 10, w - 8, h - 20);
            MagneticStripe(cr, 4, 10, w - 8, h - 20);
            CentredText(cr, "MAG", 4, h * 0.55, w - 8, h * 0.22, kInk, true);
            break;
        case 10839:
            Fill(cr, kWhite);
            Card(cr, 6, 6, w - 12, h - 12);
            MagneticStripe(cr, 6, 6, w - 12, h - 12);
            break;
        case 11002:
        case 11004:
            Folder(cr, w, h);
            break;
        case 11005:
        case 11006:
        case 11007:
            Folder(cr, w, h);
            Arrow(cr, w * 0.3, h * 0.6, w * 0.75, h * 0.6, h * 0.1, kCardBlue);
            break;
        default:
            Gauge(cr, w, h, p.id != 11053 && p.index % 2 == 0, 0.3 + 0.1 * (p.index % 5));
    }
}

void SampleCard(cairo_t* cr, double w, double h, int variant) {
    Fill(cr, kWhite);
    Card(cr, 2, 2, w - 4, h - 4);
    cairo_rectangle(cr, 2, 2, w - 4, h * 0.22);
    SetColour(cr, variant % 2 ? Colour{0.7, 0.15, 0.2} : kCardBlue);
    cairo_fill(cr);
    CentredText(cr, "ID CARD", 2, 4, w - 4, h * 0.18, kWhite, true);
    Portrait(cr, w * 0.07, h * 0.3, w * 0.28, h * 0.58);
    for (int line = 0; line < 4; ++line) {
        cairo_rectangle(cr, w * 0.42, h * (0.36 + line * 0.13), w * (0.45 - line * 0.06), h * 0.05);
        SetColour(cr, {0.55, 0.57, 0.62});
        cairo_fill(cr);
    }
}

void RewritableIcon(cairo_t* cr, double w, double h) {
    Fill(cr, kWhite);
    Card(cr, w * 0.1, h * 0.2, w * 0.8, h * 0.6);
    cairo_set_line_width(cr, std::max(2.0, w / 16));
    SetColour(cr, {0.1, 0.55, 0.3});
    cairo_arc(cr, w / 2, h / 2, w * 0.22, 0.3, 2 * M_PI - 0.5);
    cairo_stroke(cr);
    Arrow(cr, w / 2 + w * 0.2, h / 2 - h * 0.18, w / 2 + w * 0.24, h / 2 + 2, w / 12,
          {0.1, 0.55, 0.3});
}

// One of the watermark key shapes, centred in a box of the given size, in the current source.
void KeyShape(cairo_t* cr, int shape, double cx, double cy, double size) {
    const double r = size / 2;
    cairo_set_line_width(cr, std::max(1.5, size / 14));
    switch (shape % 8) {
        case 0:  // interlocking rings
            for (int i = 0; i < 3; ++i) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, cx + (i - 1) * r * 0.55, cy, r * 0.42, 0, 2 * M_PI);
            }
            cairo_stroke(cr);
            break;
        case 1:  // globe
            cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * M_PI);
            cairo_move_to(cr, cx - r * 0.8, cy);
            cairo_line_to(cr, cx + r * 0.8, cy);
            cairo_stroke(cr);
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_scale(cr, 0.4, 1);
            cairo_arc(cr, 0, 0, r * 0.8, 0, 2 * M_PI);
            cairo_restore(cr);
            cairo_stroke(cr);
            break;
        case 2:  // cube
            cairo_move_to(cr, cx, cy - r * 0.8);
            cairo_line_to(cr, cx + r * 0.7, cy - r * 0.4);
            cairo_line_to(cr, cx + r * 0.7, cy + r * 0.4);
            cairo_line_to(cr, cx, cy + r * 0.8);
            cairo_line_to(cr, cx - r * 0.7, cy + r * 0.4);
            cairo_line_to(cr, cx - r * 0.7, cy - r * 0.4);
            cairo_close_path(cr);
            cairo_move_to(cr, cx - r * 0.7, cy - r * 0.4);
            cairo_line_to(cr, cx, cy);
            cairo_line_to(cr, cx + r * 0.7, cy - r * 0.4);
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx, cy + r * 0.8);
            cairo_stroke(cr);
            break;
        case 3:  // waves
            for (int row = -1; row <= 1; ++row) {
                cairo_move_to(cr, cx - r * 0.8, cy + row * r * 0.45);
                for (double t = -0.8; t <= 0.8; t += 0.05)
                    cairo_line_to(cr, cx + t * r, cy + row * r * 0.45 + std::sin(t * 8) * r * 0.12);
            }
            cairo_stroke(cr);
            break;
        case 4:  // seal: a star
            for (int i = 0; i < 10; ++i) {
                const double a = -M_PI / 2 + i * M_PI / 5;
                const double radius = i % 2 ? r * 0.35 : r * 0.85;
                cairo_line_to(cr, cx + std::cos(a) * radius, cy + std::sin(a) * radius);
            }
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        case 5:  // padlock
            cairo_arc(cr, cx, cy - r * 0.15, r * 0.35, M_PI, 2 * M_PI);
            cairo_stroke(cr);
            cairo_rectangle(cr, cx - r * 0.55, cy - r * 0.15, r * 1.1, r * 0.85);
            cairo_fill(cr);
            break;
        case 6:  // eagle: spread wings
            cairo_move_to(cr, cx, cy + r * 0.5);
            cairo_curve_to(cr, cx - r * 0.3, cy - r * 0.2, cx - r * 0.6, cy - r * 0.5, cx - r * 0.9,
                           cy - r * 0.3);
            cairo_curve_to(cr, cx - r * 0.5, cy, cx - r * 0.2, cy + r * 0.1, cx, cy + r * 0.5);
            cairo_move_to(cr, cx, cy + r * 0.5);
            cairo_curve_to(cr, cx + r * 0.3, cy - r * 0.2, cx + r * 0.6, cy - r * 0.5, cx + r * 0.9,
                           cy - r * 0.3);
            cairo_curve_to(cr, cx + r * 0.5, cy, cx + r * 0.2, cy + r * 0.1, cx, cy + r * 0.5);
            cairo_fill(cr);
            cairo_arc(cr, cx, cy - r * 0.15, r * 0.15, 0, 2 * M_PI);
            cairo_fill(cr);
            break;
        default:  // diamond lattice
            for (int i = -1; i <= 1; i += 2) {
                cairo_move_to(cr, cx + i * r * 0.8, cy);
                cairo_line_to(cr, cx, cy - r * 0.8);
                cairo_line_to(cr, cx - i * r * 0.8, cy);
                cairo_line_to(cr, cx, cy + r * 0.8);
                cairo_close_path(cr);
            }
            cairo_stroke(cr);
            cairo_arc(cr, cx, cy, r * 0.2, 0, 2 * M_PI);
            cairo_fill(cr);
    }
}

void WatermarkKey(cairo_t* cr, const Picture& p) {
    Fill(cr, kKeyGreen);
    SetColour(cr, kWhite);
    KeyShape(cr, p.index, p.width / 2.0, p.height / 2.0, std::min(p.width, p.height) * 0.8);
}

// A card in the box with the watermark shape repeated over it, turned by quarter turns.
void WatermarkPreview(cairo_t* cr, const Picture& p) {
    const double w = p.width;
    const double h = p.height;
    Fill(cr, {0.93, 0.94, 0.96});
    Card(cr, 4, 4, w - 8, h - 8);
    cairo_save(cr);
    RoundedRectangle(cr, 4, 4, w - 8, h - 8, 6);
    cairo_clip(cr);
    SetColour(cr, {0.55, 0.65, 0.85}, 0.55);
    const double cell = h / 3.2;
    for (double y = 8 + cell / 2; y < h; y += cell) {
        for (double x = 8 + cell / 2; x < w; x += cell) {
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, (p.index % 4) * M_PI / 2);
            KeyShape(cr, p.index / 4, 0, 0, cell * 0.75);
            cairo_restore(cr);
        }
    }
    cairo_restore(cr);
}

void PatchMarker(cairo_t* cr, const Picture& p) {
    const bool yellow = p.index >= 4;
    Fill(cr, kWhite);
    cairo_rectangle(cr, 1.5, 1.5, p.width - 3, p.height - 3);
    SetColour(cr, yellow ? Colour{1.0, 0.85, 0.1} : Colour{0.72, 0.73, 0.76});
    cairo_fill_preserve(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void NavigationGradient(cairo_t* cr, const Picture& p) {
    const double shade = 0.06 * (p.index % 6);
    VerticalGradient(cr, p.width, p.height, {0.85 - shade, 0.9 - shade, 0.98},
                     {0.35 - shade, 0.5 - shade, 0.78 - shade});
}

void ColourAdjustment(cairo_t* cr, const Picture& p) {
    const double w = p.width;
    const double h = p.height;
    if (p.index >= 4) {  // state icons
        Fill(cr, kWhite);
        cairo_arc(cr, w / 2, h / 2, w * 0.4, 0, 2 * M_PI);
        SetColour(cr, p.index % 2 ? Colour{0.85, 0.15, 0.15} : Colour{0.1, 0.7, 0.25});
        cairo_fill(cr);
        return;
    }
    if (p.index % 2 == 0) {  // rainbow bands
        cairo_pattern_t* rainbow = cairo_pattern_create_linear(0, 0, w, 0);
        const Colour bands[] = {{1, 0, 0},   {1, 0.6, 0}, {1, 1, 0},
                                {0, 0.8, 0}, {0, 0.4, 1}, {0.5, 0, 0.8}};
        for (int i = 0; i < 6; ++i)
            cairo_pattern_add_color_stop_rgb(rainbow, i / 5.0, bands[i].red, bands[i].green,
                                             bands[i].blue);
        cairo_set_source(cr, rainbow);
        cairo_paint(cr);
        cairo_pattern_destroy(rainbow);
        return;
    }
    Fill(cr, kWhite);
    for (int i = 0; i < 12; ++i) {
        cairo_arc(cr, (i % 6 + 0.5) * w / 6, (i / 6 + 0.5) * h / 2, std::min(w / 14, h / 5), 0,
                  2 * M_PI);
        cairo_set_source_rgb(cr, 0.5 + 0.5 * std::sin(i), 0.5 + 0.5 * std::sin(i + 2),
                             0.5 + 0.5 * std::sin(i + 4));
        cairo_fill(cr);
    }
}

// A dimension line with arrows at both ends and its label along it: above a horizontal line, to
// the right of a vertical one, reading upwards.
void DimensionLine(cairo_t* cr, double x0, double y0, double x1, double y1,
                   const std::string& label) {
    Arrow(cr, (x0 + x1) / 2, (y0 + y1) / 2, x0, y0, 2, kInk);
    Arrow(cr, (x0 + x1) / 2, (y0 + y1) / 2, x1, y1, 2, kInk);
    const bool vertical = std::abs(x1 - x0) < std::abs(y1 - y0);
    const double length = std::hypot(x1 - x0, y1 - y0);
    cairo_save(cr);
    if (vertical) {
        cairo_translate(cr, x0 + 4, (y0 + y1) / 2);
        cairo_rotate(cr, -M_PI / 2);
    } else {
        cairo_translate(cr, (x0 + x1) / 2, y0 - 18);
    }
    CentredText(cr, label, -length / 2, 0, length, 16, kInk);
    cairo_restore(cr);
}

void AboutOrDiagram(cairo_t* cr, const Picture& p) {
    const double w = p.width;
    const double h = p.height;
    VerticalGradient(cr, w, h, kWhite, {0.86, 0.9, 0.96});
    if (p.index < 14) {  // About picture of a model group
        CardPrinter(cr, w * 0.05, h * 0.1, w * 0.5, h * 0.8,
                    kPrinterColours[p.index % kPrinterColours.size()], false);
        CentredText(cr, ModelName(p.index), w * 0.55, h * 0.3, w * 0.42, h * 0.2, kCardBlue, true);
        CentredText(cr, "ID card printer", w * 0.55, h * 0.52, w * 0.42, h * 0.12, kInk);
        return;
    }
    // Card-size and image-position diagrams.
    static const char* const kUnits[][2] = {{"1016 dots", "642 dots"},
                                            {"3.37 in", "2.13 in"},
                                            {"85.6 mm", "54 mm"},
                                            {"Image start", "Image end"},
                                            {"85.6 mm", "54 mm"}};
    const auto& units = kUnits[(p.index - 14) % 5];
    Card(cr, w * 0.2, h * 0.2, w * 0.6, h * 0.6);
    DimensionLine(cr, w * 0.2, h * 0.12, w * 0.8, h * 0.12, units[0]);
    DimensionLine(cr, w * 0.87, h * 0.2, w * 0.87, h * 0.8, units[1]);
}

void TestPicture(cairo_t* cr, const Picture& p) {
    const double w = p.width;
    const double h = p.height;
    if (p.index < 3) {  // colour, grey and black ramps
        cairo_pattern_t* ramp = cairo_pattern_create_linear(0, 0, w, 0);
        const Colour end = p.index == 0 ? Colour{0.9, 0.1, 0.5}
                                        : (p.index == 1 ? Colour{0.5, 0.5, 0.5} : Colour{0, 0, 0});
        cairo_pattern_add_color_stop_rgb(ramp, 0, 1, 1, 1);
        cairo_pattern_add_color_stop_rgb(ramp, 1, end.red, end.green, end.blue);
        cairo_set_source(cr, ramp);
        cairo_paint(cr);
        cairo_pattern_destroy(ramp);
        return;
    }
    Fill(cr, kWhite);
    if (p.index < 19) {  // orientation letters in four orientations
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_rotate(cr, (p.index % 4) * M_PI / 2);
        const char letter[] = {static_cast<char>('A' + (p.index - 3) / 4), 0};
        CentredText(cr, letter, -w / 2, -w / 2, w, w, kCardBlue, true);
        cairo_restore(cr);
        return;
    }
    const double angle = (p.index % 4) * M_PI / 2;  // image-offset arrows
    Arrow(cr, w / 2 - std::cos(angle) * w * 0.4, h / 2 - std::sin(angle) * h * 0.4,
          w / 2 + std::cos(angle) * w * 0.4, h / 2 + std::sin(angle) * h * 0.4, w * 0.25,
          {0.8, 0.2, 0.1});
}

void LogoBanner(cairo_t* cr, const Picture& p) {
    const double w = p.width;
    const double h = p.height;
    VerticalGradient(cr, w, h, {0.1, 0.2, 0.42}, {0.05, 0.1, 0.25});
    cairo_arc(cr, h * 0.5, h * 0.5, h * 0.32, 0, 2 * M_PI);
    SetColour(cr, kGold);
    cairo_fill(cr);
    CentredText(cr, "C", h * 0.18, h * 0.18, h * 0.64, h * 0.64, {0.1, 0.2, 0.42}, true);
    const bool partner = p.index % 12 >= 6;
    CentredText(cr, partner ? "Corvanta Partner Edition" : "Corvanta", h, h * 0.2, w - h * 1.2,
                h * 0.4, kWhite, true);
    CentredText(cr, ModelName(p.index / 6), h, h * 0.62, w - h * 1.2, h * 0.25, kGold);
}

void Printer(cairo_t* cr, const Picture& p) {
    Fill(cr, kWhite);
    const bool outline = p.index % 5 == 4;
    CardPrinter(cr, 4, 4, p.width - 8, p.height - 8,
                kPrinterColours[p.index % kPrinterColours.size()], outline);
}

void NamePlate(cairo_t* cr, const Picture& p) {
    VerticalGradient(cr, p.width, p.height, {0.82, 0.84, 0.88}, {0.55, 0.58, 0.64});
    CentredText(cr, ModelName(p.index), 3, 3, p.width - 6, p.height - 6, kInk, true);
}

void CardTypeDiagram(cairo_t* cr, const Picture& p) {
    const double w = p.width;
    const double h = p.height;
    Fill(cr, kWhite);
    Card(cr, w * 0.08, h * 0.2, w * 0.5, h * 0.62);
    if (p.index != 1)
        MagneticStripe(cr, w * 0.08, h * 0.2, w * 0.5, h * 0.62);
    Chip(cr, w * 0.14, h * 0.5, w * 0.09);
    CentredText(cr, p.index == 1 ? "CR79" : "CR80", w * 0.62, h * 0.35, w * 0.34, h * 0.2, kInk,
                true);
    CentredText(cr, p.index == 1 ? "84 x 52 mm" : "85.6 x 54 mm", w * 0.6, h * 0.58, w * 0.38,
                h * 0.13, kInk);
}

// One of the option icons: card, stripe card, smart card, colour, lock, overcoat.
void OptionIcon(cairo_t* cr, int option, double w, double h) {
    const double cw = w * 0.7;
    const double ch = h * 0.75;
    const double x = (w - cw) / 2;
    const double y = (h - ch) / 2;
    Card(cr, x, y, cw, ch);
    switch (option % 6) {
        case 1:
            MagneticStripe(cr, x, y, cw, ch);
            break;
        case 2:
            Chip(cr, x + cw * 0.12, y + ch * 0.35, cw * 0.24);
            break;
        case 3:
            for (int i = 0; i < 3; ++i) {
                cairo_arc(cr, x + cw * (0.35 + i * 0.15), y + ch * (0.45 + (i % 2) * 0.15),
                          ch * 0.22, 0, 2 * M_PI);
                const Colour dye[] = {{0, 0.7, 0.9}, {0.9, 0.1, 0.6}, {1, 0.9, 0}};
                SetColour(cr, dye[i], 0.8);
                cairo_fill(cr);
            }
            break;
        case 4:
            SetColour(cr, kInk);
            KeyShape(cr, 5, w / 2, h / 2, ch * 0.8);
            break;
        case 5:
            RoundedRectangle(cr, x + 2, y + 2, cw - 4, ch - 4, 4);
            SetColour(cr, {0.6, 0.8, 1.0}, 0.45);
            cairo_fill(cr);
            break;
        default:
            cairo_rectangle(cr, x + cw * 0.1, y + ch * 0.25, cw * 0.3, ch * 0.5);
            SetColour(cr, kCardBlue);
            cairo_fill(cr);
    }
}

void NavigationArt(cairo_t* cr, const Picture& p) {
    if (p.id < 24350) {  // option icons with alpha
        OptionIcon(cr, p.index, p.width, p.height);
        return;
    }
    const double w = p.width;
    const double h = p.height;
    VerticalGradient(cr, w, h, {0.9, 0.93, 0.98}, {0.6, 0.7, 0.88});
    CardPrinter(cr, 4, 4, h * 1.1, h - 8, kPrinterColours[p.index % kPrinterColours.size()], false);
    RoundedRectangle(cr, h * 1.2, h * 0.35, w - h * 1.3, h * 0.3, 3);
    SetColour(cr, {0.85, 0.87, 0.9});
    cairo_fill(cr);
    CentredText(cr, ModelName(p.index), h * 1.2, h * 0.35, w - h * 1.3, h * 0.3, kInk, true);
}

void CardPreview(cairo_t* cr, const Picture& p) {
    const double w = p.width;
    const double h = p.height;
    Fill(cr, {0.93, 0.94, 0.96});
    Card(cr, 6, 6, w - 12, h - 12);
    const int kind = p.index;
    if (kind < 4) {  // orientation letters
        CentredText(cr, kind % 2 ? "L" : "P", 6, 6, w - 12, h - 12, kCardBlue, true);
    } else if (kind < 6) {  // blank cards
        return;
    } else if (kind < 9) {  // watermark and patch layouts
        SetColour(cr, {0.55, 0.65, 0.85}, 0.5);
        KeyShape(cr, kind, w * 0.35, h / 2, h * 0.45);
        cairo_rectangle(cr, w * 0.62, h * 0.3, w * 0.2, h * 0.35);
        SetColour(cr, kind == 8 ? kGold : Colour{0.75, 0.75, 0.78});
        cairo_fill(cr);
    } else {  // colour formats: YMC plus K, YMC both sides, resin K
        const Colour dyes[] = {{0, 0.7, 0.9}, {0.9, 0.1, 0.6}, {1, 0.85, 0}};
        for (int i = 0; i < 3 && kind % 3 != 2; ++i) {
            cairo_rectangle(cr, w * (0.15 + i * 0.14), h * 0.25, w * 0.12, h * 0.5);
            SetColour(cr, dyes[i]);
            cairo_fill(cr);
        }
        if (kind % 3 != 1) {
            cairo_rectangle(cr, w * 0.6, h * 0.25, w * 0.2, h * 0.5);
            SetColour(cr, {0.05, 0.05, 0.05});
            cairo_fill(cr);
            CentredText(cr, "K", w * 0.6, h * 0.3, w * 0.2, h * 0.4, kWhite, true);
        }
    }
}

void BlendedNavigation(cairo_t* cr, const Picture& p) {
    if (p.id <= 24515) {  // colour-format buttons
        RoundedRectangle(cr, 1, 1, p.width - 2, p.height - 2, p.height / 3.0);
        SetColour(cr, {0.22, 0.42, 0.72}, 0.85);
        cairo_fill(cr);
        static const char* const kFormats[] = {"YMC", "YMCK", "K", "YMC/K", "YMCK/K", "K/K"};
        CentredText(cr, kFormats[p.index % 6], 4, 3, p.width - 8, p.height - 6, kWhite, true);
        return;
    }
    OptionIcon(cr, p.index, p.width, p.height);
}

void BlendedPicture(cairo_t* cr, const Picture& p) {
    const double w = p.width;
    const double h = p.height;
    if (p.id < 24650) {
        if (p.index % 3 == 0) {
            CardPrinter(cr, 2, 2, w - 4, h - 4, kPrinterColours[p.index % 4], false);
        } else if (p.index % 3 == 1) {  // double-sided icon
            Card(cr, w * 0.25, h * 0.08, w * 0.55, h * 0.6);
            Card(cr, w * 0.15, h * 0.3, w * 0.55, h * 0.6);
            Arrow(cr, w * 0.8, h * 0.85, w * 0.92, h * 0.4, 3, kCardBlue);
        } else {  // watermark icon
            SetColour(cr, kCardBlue, 0.8);
            KeyShape(cr, p.index, w / 2, h / 2, h * 0.85);
        }
        return;
    }
    if (p.id == 24676) {  // the gold patch
        Fill(cr, kWhite);
        RoundedRectangle(cr, w * 0.2, h * 0.2, w * 0.6, h * 0.6, 6);
        SetColour(cr, kGold);
        cairo_fill(cr);
        return;
    }
    // Sample photographs and the sample card in four orientations.
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    const int turn = p.index % 4;
    cairo_rotate(cr, turn * M_PI / 2);
    const bool upright = turn % 2 == 0;
    const double cw = upright ? w : h;
    const double ch = upright ? h : w;
    cairo_translate(cr, -cw / 2, -ch / 2);
    if (p.index % 8 < 4)
        Portrait(cr, 0, 0, cw, ch);
    else
        SampleCard(cr, cw, ch, p.index);
    cairo_restore(cr);
}

}  // namespace

void DrawPicture(cairo_t* cr, const Picture& p) {
    switch (p.group) {
        case Group::kGauges:
            DrawGauges(cr, p);
            break;
        case Group::kSampleCards:
            SampleCard(cr, p.width, p.height, p.index);
            break;
        case Group::kRewritableIcons:
            RewritableIcon(cr, p.width, p.height);
            break;
        case Group::kMarks:
            Fill(cr, kWhite);
            if (p.index == 0) {
                cairo_move_to(cr, 8, 9);
                cairo_line_to(cr, 14, 15);
                cairo_line_to(cr, 25, 3);
                cairo_set_line_width(cr, 3);
                SetColour(cr, {0, 0.5, 0});
                cairo_stroke(cr);
            } else {
                Arrow(cr, 4, 9, 28, 9, 5, {0.5, 0, 0});
            }
            break;
        case Group::kWatermarkKeys:
            WatermarkKey(cr, p);
            break;
        case Group::kWatermarkPreviews:
            WatermarkPreview(cr, p);
            break;
        case Group::kPatchMarkers:
            PatchMarker(cr, p);
            break;
        case Group::kNavigationGradients:
            NavigationGradient(cr, p);
            break;
        case Group::kColourAdjustment:
            ColourAdjustment(cr, p);
            break;
        case Group::kAboutAndDiagrams:
            AboutOrDiagram(cr, p);
            break;
        case Group::kTestPictures:
            TestPicture(cr, p);
            break;
        case Group::kLogoBanners:
            LogoBanner(cr, p);
            break;
        case Group::kPrinters:
            Printer(cr, p);
            break;
        case Group::kNamePlates:
            NamePlate(cr, p);
            break;
        case Group::kCardTypeDiagrams:
            CardTypeDiagram(cr, p);
            break;
        case Group::kNavigationArt:
            NavigationArt(cr, p);
            break;
        case Group::kCardPreviews:
            CardPreview(cr, p);
            break;
        case Group::kBlendedNavigation:
            BlendedNavigation(cr, p);
            break;
        case Group::kBlendedPictures:
            BlendedPicture(cr, p);
            break;
    }
}

}  // namespace bitmap_art
