#include "portrait_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

struct Colour {
    double red;
    double green;
    double blue;
};

Colour Mix(const Colour& a, const Colour& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t,
            a.blue + (b.blue - a.blue) * t};
}

// How far inside an ellipse a point lies: 1 at the centre, 0 on the edge, below 0 outside.
double Inside(double x, double y, double centreX, double centreY, double radiusX, double radiusY) {
    const double dx = (x - centreX) / radiusX;
    const double dy = (y - centreY) / radiusY;
    return 1.0 - std::sqrt(dx * dx + dy * dy);
}

// Softens an edge over a few hundredths of the shape.
double Edge(double inside) {
    return std::clamp(inside * 25.0, 0.0, 1.0);
}

// The scene at (u, v), both from 0 to 1 across the picture.
Colour SceneAt(double u, double v) {
    const Colour background = Mix({170, 200, 225}, {60, 110, 140}, v);
    const Colour coat = Mix({40, 50, 90}, {20, 25, 50}, v);
    Colour colour = Mix(background, coat, Edge(Inside(u, v, 0.5, 1.1, 0.48, 0.42)));
    colour = Mix(colour, {200, 150, 120}, Edge(Inside(u, v, 0.5, 0.66, 0.09, 0.14)));
    const double light = std::clamp(1.2 - std::hypot(u - 0.42, v - 0.3) * 3.0, 0.0, 1.0);
    const Colour skin = Mix({190, 135, 105}, {245, 205, 175}, light);
    colour = Mix(colour, skin, Edge(Inside(u, v, 0.5, 0.4, 0.2, 0.25)));
    for (const double eyeX : {0.42, 0.58}) {
        colour = Mix(colour, {60, 45, 40}, Edge(Inside(u, v, eyeX, 0.4, 0.03, 0.018)));
    }
    colour = Mix(colour, {170, 80, 80}, Edge(Inside(u, v, 0.5, 0.53, 0.06, 0.014)));
    // Hair over the head, down to a brow line that falls towards the temples.
    const double browLine = 0.25 + 1.5 * (u - 0.5) * (u - 0.5);
    const double hair =
        Edge(Inside(u, v, 0.5, 0.32, 0.23, 0.2)) * std::clamp((browLine - v) * 40.0, 0.0, 1.0);
    return Mix(colour, Mix({95, 62, 40}, {50, 30, 20}, v * 3.0), hair);
}

BYTE Byte(double value) {
    return static_cast<BYTE>(std::lround(std::clamp(value, 0.0, 255.0)));
}

BYTE GreyOf(const Colour& colour) {
    return Byte(0.299 * colour.red + 0.587 * colour.green + 0.114 * colour.blue);
}

template <typename WritePixel>
void PaintScene(DibPicture& picture, WritePixel write) {
    for (LONG y = 0; y < picture.Height(); ++y) {
        BYTE* row = picture.Row(y);
        for (LONG x = 0; x < picture.Width(); ++x) {
            const double u = (x + 0.5) / picture.Width();
            const double v = (y + 0.5) / picture.Height();
            write(row, x, SceneAt(u, v));
        }
    }
}

}  // namespace

DibPicture::DibPicture(LONG width, LONG height, WORD bitCount, std::vector<RGBQUAD> colorTable)
    : width_(width),
      height_(height),
      stride_((static_cast<size_t>(width) * bitCount + 31) / 32 * 4),
      header_(sizeof(BITMAPINFOHEADER) + colorTable.size() * sizeof(RGBQUAD)),
      bits_(stride_ * static_cast<size_t>(height)) {
    const BITMAPINFOHEADER info{sizeof(BITMAPINFOHEADER),
                                width,
                                height,
                                1,
                                bitCount,
                                BI_RGB,
                                0,
                                0,
                                0,
                                static_cast<DWORD>(colorTable.size()),
                                0};
    std::memcpy(header_.data(), &info, sizeof(info));
    if (!colorTable.empty())  // a true-colour picture has no table, and no table's bytes
        std::memcpy(header_.data() + sizeof(info), colorTable.data(),
                    colorTable.size() * sizeof(RGBQUAD));
}

DibPicture ColourPortrait(LONG width, LONG height) {
    DibPicture picture(width, height, 24, {});
    PaintScene(picture, [](BYTE* row, LONG x, const Colour& colour) {
        row[x * 3] = Byte(colour.blue);
        row[x * 3 + 1] = Byte(colour.green);
        row[x * 3 + 2] = Byte(colour.red);
    });
    return picture;
}

DibPicture GreyPortrait(LONG width, LONG height) {
    std::vector<RGBQUAD> greys(256);
    for (int level = 0; level < 256; ++level) {
        const BYTE value = static_cast<BYTE>(level);
        greys[level] = RGBQUAD{value, value, value, 0};
    }
    DibPicture picture(width, height, 8, std::move(greys));
    PaintScene(picture, [](BYTE* row, LONG x, const Colour& colour) { row[x] = GreyOf(colour); });
    return picture;
}
