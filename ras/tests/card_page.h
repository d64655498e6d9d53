// A card being drawn on a printer DC of the package's driver: a document with its first page
// open, the page surface and the PDEV's object map.
#pragma once

#include <map>
#include <string>

#include "card_printer.h"

inline constexpr char16_t kCardPrinter[] = u"Card Printer";
inline constexpr COLORREF kWhite = RGB(255, 255, 255);

class CardPage {
public:
    // Opens a DC with the DEVMODE, starts a document of that name and its first page; test
    // failures when a step fails.
    explicit CardPage(DriverDevmode devmode, const WCHAR* documentName = u"Card");
    ~CardPage();
    CardPage(const CardPage&) = delete;
    CardPage& operator=(const CardPage&) = delete;

    HDC Dc() const { return hdc_; }
    PDEV* Pdev() const { return PdevOf(hdc_); }
    const SURFOBJ& Page() const;

    COLORREF PageAt(LONG x, LONG y) const;
    // The object map's value; 0 without a map.
    BYTE KindAt(LONG x, LONG y) const;

    // How many pixels of the page carry each (page colour, map value) pair.
    std::map<std::pair<COLORREF, BYTE>, int> ColourKindPairs() const;

private:
    HDC hdc_ = nullptr;
};
