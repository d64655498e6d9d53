// Small cairo drawing pieces that the pictures share: cards, printers, text, arrows.
#pragma once

#include <string>

#include <cairo.h>

namespace bitmap_art {

struct Colour {
    double red;
    double green;
    double blue;
};

inline constexpr Colour kKeyGreen = {0.0, 128.0 / 255.0, 0.0};  // made transparent by the pages
inline constexpr Colour kWhite = {1.0, 1.0, 1.0};
inline constexpr Colour kInk = {0.15, 0.17, 0.22};
inline constexpr Colour kCardBlue = {0.22, 0.42, 0.72};
inline constexpr Colour kGold = {0.85, 0.68, 0.22};

void SetColour(cairo_t* cr, Colour colour, double alpha = 1.0);
void Fill(cairo_t* cr, Colour colour);
void RoundedRectangle(cairo_t* cr, double x, double y, double width, double height, double radius);
void VerticalGradient(cairo_t* cr, double width, double height, Colour top, Colour bottom);

// Text centred in the box, shrunk to fit its width.
void CentredText(cairo_t* cr, const std::string& text, double x, double y, double width,
                 double height, Colour colour, bool bold = false);

// An ID card seen from the front in the box: rounded white card with a thin border.
void Card(cairo_t* cr, double x, double y, double width, double height);
// The magnetic stripe across a card drawn in the box.
void MagneticStripe(cairo_t* cr, double x, double y, double width, double height);
// A smart-card chip in the box.
void Chip(cairo_t* cr, double x, double y, double size);
// A head-and-shoulders photograph in the box.
void Portrait(cairo_t* cr, double x, double y, double width, double height);
// A card printer in the box: body, card slot with a card coming out, status light; `outline`
// draws it as a line drawing.
void CardPrinter(cairo_t* cr, double x, double y, double width, double height, Colour body,
                 bool outline);
// A filled arrow from (x0, y0) to (x1, y1).
void Arrow(cairo_t* cr, double x0, double y0, double x1, double y1, double thickness,
           Colour colour);

}  // namespace bitmap_art
