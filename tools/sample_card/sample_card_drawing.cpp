#include "sample_card_drawing.h"

#include <string_view>

namespace {

// The card is laid out on a landscape card of 1016 x 642 units, scaled to the page.
constexpr int kCardWidth = 1016;
constexpr int kCardHeight = 642;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kHeaderBlue = RGB(16, 64, 140);
constexpr COLORREF kGold = RGB(250, 190, 40);
constexpr COLORREF kLeafGreen = RGB(20, 140, 90);

class CardCanvas {
public:
    explicit CardCanvas(HDC hdc)
        : hdc_(hdc), width_(GetDeviceCaps(hdc, HORZRES)), height_(GetDeviceCaps(hdc, VERTRES)) {}

    HDC Dc() const { return hdc_; }
    int X(int x) const { return x * width_ / kCardWidth; }
    int Y(int y) const { return y * height_ / kCardHeight; }
    RECT Rect(int left, int top, int right, int bottom) const {
        return {X(left), Y(top), X(right), Y(bottom)};
    }

private:
    HDC hdc_;
    int width_;
    int height_;
};

BOOL FillArea(const CardCanvas& card, const RECT& area, COLORREF colour) {
    const HBRUSH brush = CreateSolidBrush(colour);
    const BOOL filled = FillRect(card.Dc(), &area, brush) != 0;
    DeleteObject(brush);
    return filled;
}

BOOL DrawLogo(const CardCanvas& card) {
    const HDC hdc = card.Dc();
    const HBRUSH gold = CreateSolidBrush(kGold);
    const HBRUSH green = CreateSolidBrush(kLeafGreen);
    SelectObject(hdc, GetStockObject(NULL_PEN));
    SelectObject(hdc, gold);
    BOOL drawn = Ellipse(hdc, card.X(30), card.Y(22), card.X(126), card.Y(118));
    SelectObject(hdc, green);
    const POINT leaf[] = {
        {card.X(52), card.Y(98)}, {card.X(78), card.Y(38)}, {card.X(104), card.Y(98)}};
    drawn &= Polygon(hdc, leaf, 3);
    SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    DeleteObject(gold);
    DeleteObject(green);
    return drawn;
}

BOOL WriteText(const CardCanvas& card, int x, int y, int height, int weight, COLORREF colour,
               std::u16string_view text) {
    const HDC hdc = card.Dc();
    const HFONT font =
        CreateFontW(-card.Y(height), 0, 0, 0, weight, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial");
    const HGDIOBJ previous = SelectObject(hdc, font);
    SetTextColor(hdc, colour);
    const BOOL written =
        TextOutW(hdc, card.X(x), card.Y(y), text.data(), static_cast<int>(text.size()));
    SelectObject(hdc, previous);
    DeleteObject(font);
    return written;
}

BOOL DrawLine(const CardCanvas& card, int width, COLORREF colour, POINT from, POINT to) {
    const HDC hdc = card.Dc();
    const HPEN pen = CreatePen(PS_SOLID, width, colour);
    const HGDIOBJ previous = SelectObject(hdc, pen);
    const BOOL drawn = MoveToEx(hdc, card.X(from.x), card.Y(from.y), nullptr) &&
                       LineTo(hdc, card.X(to.x), card.Y(to.y));
    SelectObject(hdc, previous);
    DeleteObject(pen);
    return drawn;
}

BOOL DrawPicture(const CardCanvas& card, const DibPicture& picture, const RECT& area) {
    return StretchDIBits(card.Dc(), area.left, area.top, area.right - area.left,
                         area.bottom - area.top, 0, 0, picture.Width(), picture.Height(),
                         picture.Bits(), picture.Info(), DIB_RGB_COLORS, SRCCOPY) != 0;
}

BOOL DrawPhotoFrame(const CardCanvas& card) {
    const HDC hdc = card.Dc();
    SelectObject(hdc, GetStockObject(NULL_BRUSH));
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    const BOOL drawn = Rectangle(hdc, card.X(36), card.Y(176), card.X(284), card.Y(484));
    SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    return drawn;
}

BOOL DrawBarCode(const CardCanvas& card) {
    constexpr int kBarWidths[] = {3, 1, 2, 1, 1, 3, 2, 1, 1, 2, 3, 1, 2, 2, 1, 3, 1, 1, 2, 1};
    const HDC hdc = card.Dc();
    SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    BOOL drawn = TRUE;
    int x = 40;
    for (size_t i = 0; i < std::size(kBarWidths); ++i) {
        const int width = kBarWidths[i] * 4;
        if (i % 2 == 0) {
            drawn &= PatBlt(hdc, card.X(x), card.Y(510), card.X(x + width) - card.X(x),
                            card.Y(580) - card.Y(510), PATCOPY);
        }
        x += width;
    }
    SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    return drawn;
}

}  // namespace

BOOL DrawSampleCard(HDC hdc, const CardPictures& pictures) {
    const CardCanvas card(hdc);
    SetBkMode(hdc, TRANSPARENT);
    SetStretchBltMode(hdc, HALFTONE);
    BOOL drawn = FillArea(card, card.Rect(0, 0, kCardWidth, 140), kHeaderBlue);
    drawn &= DrawLogo(card);
    drawn &= WriteText(card, 150, 42, 58, FW_BOLD, kGold, u"STAFF IDENTITY CARD");
    drawn &= DrawLine(card, card.Y(6), kGold, {0, 146}, {kCardWidth, 146});
    drawn &= DrawPicture(card, pictures.photo, card.Rect(40, 180, 280, 480));
    drawn &= DrawPhotoFrame(card);
    drawn &= WriteText(card, 320, 190, 60, FW_BOLD, kBlack, u"Alex Sample");
    drawn &= DrawLine(card, 1, kBlack, {320, 268}, {960, 268});
    drawn &= WriteText(card, 320, 285, 36, FW_NORMAL, kBlack, u"Employee No. 0042 1337");
    drawn &= WriteText(card, 320, 335, 36, FW_NORMAL, kBlack, u"Department: Engineering");
    drawn &= WriteText(card, 320, 385, 36, FW_NORMAL, kBlack, u"Valid until: 12/2027");
    drawn &= DrawBarCode(card);
    drawn &= DrawPicture(card, pictures.ghost, card.Rect(840, 420, 960, 570));
    drawn &= FillArea(card, card.Rect(0, 606, kCardWidth, kCardHeight), kHeaderBlue);
    return drawn;
}
