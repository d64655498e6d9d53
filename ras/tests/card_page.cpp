#include "card_page.h"

#include <gtest/gtest.h>

#include <platform_test_controls.h>

#include "layer_probes.h"

CardPage::CardPage(DriverDevmode devmode, const WCHAR* documentName) {
    hdc_ = CreateDCW(u"WINSPOOL", kCardPrinter, nullptr, &devmode.dm);
    EXPECT_NE(hdc_, nullptr) << "error " << GetLastError();
    const DOCINFOW document{sizeof(DOCINFOW), documentName, nullptr, nullptr, 0};
    EXPECT_GT(StartDocW(hdc_, &document), 0) << "error " << GetLastError();
    EXPECT_GT(StartPage(hdc_), 0) << "error " << GetLastError();
}

CardPage::~CardPage() {
    EndDoc(hdc_);
    DeleteDC(hdc_);
}

const SURFOBJ& CardPage::Page() const {
    return *platform::gdi::PageSurfaceOf(hdc_);
}

COLORREF CardPage::PageAt(LONG x, LONG y) const {
    return testing_support::ReadPixel(Page(), x, y);
}

BYTE CardPage::KindAt(LONG x, LONG y) const {
    const SURFOBJ* map = Pdev()->ObjectMap;
    return map != nullptr ? static_cast<BYTE>(testing_support::ReadPixel(*map, x, y)) : 0;
}

std::map<std::pair<COLORREF, BYTE>, int> CardPage::ColourKindPairs() const {
    std::map<std::pair<COLORREF, BYTE>, int> pairs;
    const SIZEL size = Page().sizlBitmap;
    for (LONG y = 0; y < size.cy; ++y) {
        for (LONG x = 0; x < size.cx; ++x) {
            ++pairs[{PageAt(x, y), KindAt(x, y)}];
        }
    }
    return pairs;
}
