// Documents and pages on a printer DC of the installed driver: the page count and side across
// a DEVMODE change between the two sides of a card, and pass-through documents.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include <platform_extensions.h>

#include "card_page.h"

namespace {

class DocumentFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseTestClock();
        InstallCardPrinter(kCardPrinter, kBaltremDriver);
    }
    void TearDown() override {
        EXPECT_TRUE(platform::spooler::WaitForSpoolerIdle(kCardPrinter, 60000));
    }
};

DriverDevmode TwoSidedDevmode() {
    DriverDevmode devmode = CardDevmode(kBaltremDriver, kCardPrinter);
    devmode.dm.dmDuplex = DMDUP_VERTICAL;
    return devmode;
}

// The new PDEV of a ResetDCW between the front and the back carries on the document: the
// back is page 2, with the front's held panels and the magnetic data.
TEST_F(DocumentFlowTest, ResetBetweenTheSidesKeepsTheDocument) {
    DriverDevmode devmode = TwoSidedDevmode();
    CardPage card(devmode);
    PDEV* front = card.Pdev();
    EXPECT_EQ(front->PageCount, 1);
    EXPECT_EQ(front->SideIsFront, 1);
    const BYTE* panel = front->Panels[3].data;
    ASSERT_NE(panel, nullptr);
    std::strcpy(front->MagTracks[1].text, "1,ABC123");
    ASSERT_EQ(EndPage(card.Dc()), 1);
    const DWORD frontLength = front->Panels[3].length;
    EXPECT_EQ(frontLength, 1016u * 96) << "every line of the held front's K panel";

    ASSERT_NE(ResetDCW(card.Dc(), &devmode.dm), nullptr);
    ASSERT_GT(StartPage(card.Dc()), 0);
    const PDEV* back = card.Pdev();
    ASSERT_NE(back, front);
    EXPECT_EQ(back->PageCount, 2);
    EXPECT_EQ(back->SideIsFront, 0);
    EXPECT_EQ(back->Flags & (kInDocument | kAfterReset), kInDocument | kAfterReset);
    EXPECT_EQ(back->Panels[3].data, panel);
    EXPECT_EQ(back->Panels[3].length, frontLength);
    EXPECT_STREQ(back->MagTracks[1].text, "1,ABC123");
    ASSERT_EQ(EndPage(card.Dc()), 1);
    ASSERT_GT(EndDoc(card.Dc()), 0);
    EXPECT_EQ(back->Flags & (kInDocument | kAfterReset), 0u);
}

// A reset inside a pass-through document starts the new PDEV on the document by its name: it
// stays a pass-through document.
TEST_F(DocumentFlowTest, ResetKeepsAPassThroughDocument) {
    DriverDevmode devmode = CardDevmode(kBaltremDriver, kCardPrinter);
    CardPage card(devmode, u"Printer Data db936dfc-3cb6-45aa-8a1b-706938529361");
    ASSERT_EQ(EndPage(card.Dc()), 1);
    ASSERT_NE(ResetDCW(card.Dc(), &devmode.dm), nullptr);
    const PDEV* pdev = card.Pdev();
    EXPECT_EQ(pdev->PassThrough, 1);
    EXPECT_EQ(pdev->Flags & (kInDocument | kAfterReset), kInDocument | kAfterReset);
}

// Every page starts without a magnetic text line.
TEST_F(DocumentFlowTest, EveryPageStartsWithoutAMagneticTextLine) {
    CardPage card(TwoSidedDevmode());
    PDEV* pdev = card.Pdev();
    EXPECT_EQ(pdev->MagTextLineY, -1);
    pdev->MagTextLineY = 120;
    ASSERT_EQ(EndPage(card.Dc()), 1);
    ASSERT_GT(StartPage(card.Dc()), 0);
    EXPECT_EQ(pdev->MagTextLineY, -1);
}

// Outside a document the new PDEV starts afresh.
TEST_F(DocumentFlowTest, ResetOutsideADocumentCarriesNothing) {
    DriverDevmode devmode = TwoSidedDevmode();
    const HDC hdc = CreateDCW(u"WINSPOOL", kCardPrinter, nullptr, &devmode.dm);
    ASSERT_NE(hdc, nullptr);
    std::strcpy(PdevOf(hdc)->MagTracks[1].text, "1,ABC123");
    ASSERT_NE(ResetDCW(hdc, &devmode.dm), nullptr);
    const PDEV* pdev = PdevOf(hdc);
    EXPECT_EQ(pdev->Flags, 0u);
    EXPECT_STREQ(pdev->MagTracks[1].text, "");
    const DOCINFOW document{sizeof(DOCINFOW), u"Card", nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(hdc, &document), 0);
    ASSERT_GT(StartPage(hdc), 0);
    EXPECT_EQ(pdev->PageCount, 1);
    EXPECT_EQ(pdev->SideIsFront, 1);
    EndDoc(hdc);
    DeleteDC(hdc);
}

// Documents named like the driver's raw-data jobs are passed through: pages draw nothing.
TEST_F(DocumentFlowTest, PassThroughDocumentsHaveNoPages) {
    struct Case {
        const WCHAR* name;
        LONG passThrough;
    };
    for (const Case& c : {Case{u"Printer Data db936dfc-3cb6-45aa-8a1b-706938529361", 1},
                          Case{u"Printer Firmware b037c5f8-613b-45ea-8bd0-e86ad35bc5a5", 1},
                          Case{u"printer data db936dfc-3cb6-45aa-8a1b-706938529361", 0}}) {
        CardPage card(CardDevmode(kBaltremDriver, kCardPrinter), c.name);
        const PDEV* pdev = card.Pdev();
        EXPECT_EQ(pdev->PassThrough, c.passThrough);
        EXPECT_EQ(pdev->PageCount, c.passThrough ? 0 : 1);
        EXPECT_EQ(pdev->ObjectMap == nullptr, c.passThrough == 1);
    }
}

}  // namespace
