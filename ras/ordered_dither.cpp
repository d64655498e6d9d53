#include "ordered_dither.h"

namespace {

constexpr BYTE kDot = 0;
constexpr BYTE kNoDot = 255;
constexpr BYTE kInk = 255;

// Byte c serves column c mod 8; bit 7 - (r mod 8) serves row r mod 8.
constexpr BYTE kPatterns[8][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x6d, 0x00, 0x55, 0x00, 0xd6, 0x00, 0xaa},
    {0x33, 0x8c, 0x33, 0xc8, 0x33, 0x8c, 0x33, 0xc8},
    {0x88, 0xff, 0x00, 0xff, 0x22, 0xff, 0x00, 0xff},
    {0xcb, 0xf9, 0x2f, 0xe5, 0xbc, 0x9f, 0xf2, 0x5e},
    {0xaa, 0xff, 0xaa, 0xff, 0xaa, 0xff, 0xaa, 0xff},
    {0xef, 0xfd, 0xaf, 0x77, 0xfe, 0xdf, 0xfa, 0x77},
    {0xf7, 0xff, 0x7f, 0xef, 0xfd, 0xff, 0xdf, 0xfe},
};

bool PatternSet(const BYTE* pagePixel, LONG row, LONG column) {
    const LONG darkness = 255 - (5 * pagePixel[0] + 9 * pagePixel[1] + 2 * pagePixel[2]) / 16;
    return (kPatterns[darkness / 32][column % 8] >> (7 - row % 8)) & 1;
}

// Calls dither(K pixel, pattern set) for every K pixel.
template <typename Dither>
bool DitherEachPixel(const Plane& kBitmap, const Plane& page, const PlaneRotation& rotation,
                     Dither&& dither) {
    if (!FitsRotation(rotation, kBitmap, page)) {
        return false;
    }
    ForEachRotatedPixel(rotation, [&](LONG r, LONG c, LONG row, LONG column) {
        const BYTE* pagePixel = page.Row(r) + static_cast<ptrdiff_t>(c) * 3;
        dither(kBitmap.Row(row)[column], PatternSet(pagePixel, row, column));
    });
    return true;
}

}  // namespace

bool OrderedDitherGrey(const Plane& kBitmap, const Plane& page, const PlaneRotation& rotation) {
    return DitherEachPixel(kBitmap, page, rotation, [](BYTE& k, bool set) {
        if (k != kNoDot && k != kDot) {
            k = set ? kDot : kNoDot;
        }
    });
}

bool OrderedDitherInk(const Plane& kBitmap, const Plane& page, const PlaneRotation& rotation) {
    return DitherEachPixel(kBitmap, page, rotation, [](BYTE& k, bool set) { k = set ? kInk : 0; });
}
