#include "drawing_kit.h"

#include <algorithm>
#include <cmath>

namespace bitmap_art {

void SetColour(cairo_t* cr, Colour colour, double alpha) {
    cairo_set_source_rgba(cr, colour.red, colour.green, colour.blue, alpha);
}

void Fill(cairo_t* cr, Colour colour) {
    SetColour(cr, colour);
    cairo_paint(cr);
}

void RoundedRectangle(cairo_t* cr, double x, double y, double width, double height, double radius) {
    radius = std::min({radius, width / 2, height / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + width - radius, y + height - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + height - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void VerticalGradient(cairo_t* cr, double width, double height, Colour top, Colour bottom) {
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgb(gradient, 0, top.red, top.green, top.blue);
    cairo_pattern_add_color_stop_rgb(gradient, 1, bottom.red, bottom.green, bottom.blue);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
}

void CentredText(cairo_t* cr, const std::string& text, double x, double y, double width,
                 double height, Colour colour, bool bold) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    double size = height * 0.7;
    cairo_text_extents_t extents;
    for (;;) {
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, text.c_str(), &extents);
        if (extents.x_advance <= width * 0.94 || size < 4)
            break;
        size *= 0.9;
    }
    SetColour(cr, colour);
    cairo_move_to(cr, x + (width - extents.x_advance) / 2,
                  y + (height - extents.height) / 2 - extents.y_bearing);
    cairo_show_text(cr, text.c_str());
}

void Card(cairo_t* cr, double x, double y, double width, double height) {
    RoundedRectangle(cr, x, y, width, height, std::min(width, height) * 0.08);
    SetColour(cr, kWhite);
    cairo_fill_preserve(cr);
    SetColour(cr, {0.45, 0.47, 0.52});
    cairo_set_line_width(cr, std::max(1.0, width / 120));
    cairo_stroke(cr);
}

void MagneticStripe(cairo_t* cr, double x, double y, double width, double height) {
    cairo_rectangle(cr, x, y + height * 0.14, width, height * 0.2);
    SetColour(cr, {0.08, 0.08, 0.1});
    cairo_fill(cr);
}

void Chip(cairo_t* cr, double x, double y, double size) {
    RoundedRectangle(cr, x, y, size, size * 0.8, size * 0.12);
    SetColour(cr, kGold);
    cairo_fill_preserve(cr);
    SetColour(cr, {0.55, 0.42, 0.1});
    cairo_set_line_width(cr, std::max(0.8, size / 14));
    cairo_stroke(cr);
    cairo_move_to(cr, x + size / 2, y);
    cairo_line_to(cr, x + size / 2, y + size * 0.8);
    cairo_move_to(cr, x, y + size * 0.4);
    cairo_line_to(cr, x + size, y + size * 0.4);
    cairo_stroke(cr);
}

void Portrait(cairo_t* cr, double x, double y, double width, double height) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, width, height);
    cairo_clip(cr);
    cairo_pattern_t* sky = cairo_pattern_create_linear(x, y, x, y + height);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.55, 0.72, 0.9);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.85, 0.9, 0.95);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    SetColour(cr, {0.25, 0.3, 0.45});
    cairo_arc(cr, x + width / 2, y + height * 1.05, width * 0.42, M_PI, 2 * M_PI);
    cairo_fill(cr);
    SetColour(cr, {0.93, 0.76, 0.62});
    cairo_save(cr);
    cairo_translate(cr, x + width / 2, y + height * 0.42);
    cairo_scale(cr, width * 0.2, height * 0.25);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_fill(cr);
    SetColour(cr, {0.35, 0.22, 0.12});
    cairo_arc(cr, x + width / 2, y + height * 0.36, width * 0.21, M_PI, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
}

void CardPrinter(cairo_t* cr, double x, double y, double width, double height, Colour body,
                 bool outline) {
    const double line = std::max(1.0, width / 70);
    cairo_set_line_width(cr, line);
    // Body with a sloping top, hopper at the back and output tray at the front.
    RoundedRectangle(cr, x + width * 0.08, y + height * 0.32, width * 0.84, height * 0.56,
                     width * 0.05);
    if (!outline) {
        cairo_pattern_t* shade =
            cairo_pattern_create_linear(x, y + height * 0.32, x, y + height * 0.88);
        cairo_pattern_add_color_stop_rgb(shade, 0, body.red + 0.15, body.green + 0.15,
                                         body.blue + 0.15);
        cairo_pattern_add_color_stop_rgb(shade, 1, body.red, body.green, body.blue);
        cairo_set_source(cr, shade);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(shade);
    }
    SetColour(cr, kInk);
    cairo_stroke(cr);
    // Card hopper on top.
    cairo_rectangle(cr, x + width * 0.55, y + height * 0.12, width * 0.3, height * 0.22);
    SetColour(cr, outline ? kWhite : Colour{0.8, 0.82, 0.86});
    cairo_fill_preserve(cr);
    SetColour(cr, kInk);
    cairo_stroke(cr);
    // Output slot and a printed card coming out.
    cairo_rectangle(cr, x + width * 0.12, y + height * 0.62, width * 0.4, height * 0.05);
    SetColour(cr, kInk);
    cairo_fill(cr);
    Card(cr, x + width * 0.02, y + height * 0.66, width * 0.34, height * 0.2);
    if (!outline) {
        cairo_rectangle(cr, x + width * 0.05, y + height * 0.7, width * 0.09, height * 0.1);
        SetColour(cr, kCardBlue);
        cairo_fill(cr);
    }
    // Status light and buttons.
    cairo_arc(cr, x + width * 0.8, y + height * 0.5, width * 0.03, 0, 2 * M_PI);
    SetColour(cr, {0.1, 0.75, 0.2});
    cairo_fill(cr);
    cairo_rectangle(cr, x + width * 0.66, y + height * 0.47, width * 0.07, height * 0.05);
    SetColour(cr, kInk);
    cairo_fill(cr);
}

void Arrow(cairo_t* cr, double x0, double y0, double x1, double y1, double thickness,
           Colour colour) {
    const double angle = std::atan2(y1 - y0, x1 - x0);
    const double length = std::hypot(x1 - x0, y1 - y0);
    const double head = std::min(length * 0.45, thickness * 2.5);
    cairo_save(cr);
    cairo_translate(cr, x0, y0);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, -thickness / 2);
    cairo_line_to(cr, length - head, -thickness / 2);
    cairo_line_to(cr, length - head, -head * 0.7);
    cairo_line_to(cr, length, 0);
    cairo_line_to(cr, length - head, head * 0.7);
    cairo_line_to(cr, length - head, thickness / 2);
    cairo_line_to(cr, 0, thickness / 2);
    cairo_close_path(cr);
    SetColour(cr, colour);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace bitmap_art
