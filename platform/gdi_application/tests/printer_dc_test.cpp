// Printer DCs against the test card driver installed for a printer: the order in which the
// document calls, the driver's hooks and the document events happen, and what the DC takes
// from the driver.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <winddiui.h>
#include <windows.h>

#include "fake_driver_printer.h"
#include "gdi_application/device_context.h"
#include "temp_root.h"

using testing_support::FakeDriverPrinter;
using testing_support::kFakeDriverPrinterName;
using Lines = std::vector<std::string>;

namespace {

DEVMODEW Devmode(short orientation) {
    return testing_support::FakeDriverDevmode(orientation);
}

constexpr int kOutputToFile = 0x7FFD0000;

DOCINFOW Document(LPCWSTR name) {
    return {sizeof(DOCINFOW), name, nullptr, nullptr, 0};
}

// One card: a rectangle on one page.
void PrintCard(HDC hdc) {
    const DOCINFOW document = Document(u"Card");
    EXPECT_GT(StartDocW(hdc, &document), 0);
    EXPECT_GT(StartPage(hdc), 0);
    EXPECT_TRUE(Rectangle(hdc, 10, 10, 50, 30));
    EXPECT_GT(EndPage(hdc), 0);
    EXPECT_GT(EndDoc(hdc), 0);
}

}  // namespace

TEST(PrinterDc, DocumentReachesTheDriverWithEveryEventInTheSystemsOrder) {
    FakeDriverPrinter printer;
    const DEVMODEW devmode = Devmode(DMORIENT_PORTRAIT);
    const HDC hdc = printer.CreateDc(&devmode);
    ASSERT_NE(hdc, nullptr);
    PrintCard(hdc);
    EXPECT_TRUE(DeleteDC(hdc));

    EXPECT_EQ(printer.Journal(), (Lines{
                                     "Event 14",
                                     "DrvEnableDriver 30100",
                                     "Event 1 Test Card Printer ic=0",
                                     "DrvEnablePDEV Test Card Printer devmode=Test Card Printer "
                                     "landscape=0 printer=1 device=1",
                                     "DrvCompletePDEV 1",
                                     "DrvEnableSurface 1",
                                     "Event 2",
                                     "Event 5",
                                     "DrvStartDoc Card job=1",
                                     "Event 13",
                                     "Event 6",
                                     "DrvStartPage",
                                     "DrvStrokeAndFillPath",
                                     "Event 7",
                                     "DrvSendPage",
                                     "Event 8",
                                     "DrvEndDoc 0",
                                     "Event 12",
                                     "Event 10",
                                     "DrvDisableSurface 1",
                                     "DrvDisablePDEV 1",
                                     "DrvDisableDriver",
                                 }));
}

TEST(PrinterDc, EventsOutsideTheDriversFilterAreNotSent) {
    FakeDriverPrinter printer;
    const DWORD wanted[] = {DOCUMENTEVENT_CREATEDCPRE, DOCUMENTEVENT_ENDPAGE,
                            DOCUMENTEVENT_ENDDOCPRE, DOCUMENTEVENT_CREATEDCPOST};
    printer.Driver().filterEvents(wanted, 4);
    const HDC hdc = printer.CreateDc();
    ASSERT_NE(hdc, nullptr);
    PrintCard(hdc);
    DeleteDC(hdc);

    EXPECT_EQ(printer.JournalOf({"Event"}), (Lines{"Event 14", "Event 1 Test Card Printer ic=0",
                                                   "Event 2", "Event 7", "Event 8"}));
}

TEST(PrinterDc, PrintsWhenTheDriverAnswersEveryEventWithZero) {
    FakeDriverPrinter printer;
    printer.Driver().answerEvents(0);
    const HDC hdc = printer.CreateDc();
    ASSERT_NE(hdc, nullptr);
    PrintCard(hdc);
    EXPECT_TRUE(DeleteDC(hdc));
    EXPECT_EQ(printer.JournalOf({"DrvStartDoc", "DrvSendPage", "DrvEndDoc"}),
              (Lines{"DrvStartDoc Card job=1", "DrvSendPage", "DrvEndDoc 0"}));
}

TEST(PrinterDc, PagesReachThePrintersPortThroughTheJobOfTheDcsPrinterHandle) {
    {
        FakeDriverPrinter printer;
        const HDC hdc = printer.CreateDc();
        ASSERT_NE(hdc, nullptr);
        const DOCINFOW document = Document(u"Two cards");
        ASSERT_GT(StartDocW(hdc, &document), 0);
        for (int page = 0; page < 2; ++page) {
            ASSERT_GT(StartPage(hdc), 0);
            ASSERT_GT(EndPage(hdc), 0);
        }
        ASSERT_GT(EndDoc(hdc), 0);
        DeleteDC(hdc);
    }
    std::ifstream port(testing_support::TestRoot() / "c" / "card-job.prn");
    const std::string job((std::istreambuf_iterator<char>(port)), {});
    EXPECT_EQ(job, "page 1\npage 2\n");
}

TEST(PrinterDc, FailingCreateDcPreFailsCreateDcBeforeAnyPdev) {
    FakeDriverPrinter printer;
    printer.Driver().failEvent(DOCUMENTEVENT_CREATEDCPRE);
    EXPECT_EQ(printer.CreateDc(), nullptr);
    EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_TRUE(printer.JournalOf({"DrvEnablePDEV"}).empty());
}

// A failing STARTDOC stops the document before the driver; the system ignores the answer to
// ENDPAGE, so a user-interface library that fails it still gets its pages printed.
TEST(PrinterDc, FailingStartDocEventFailsStartDocButAFailingEndPageEventIsIgnored) {
    FakeDriverPrinter printer;
    printer.Driver().failEvent(DOCUMENTEVENT_STARTDOC);
    HDC hdc = printer.CreateDc();
    ASSERT_NE(hdc, nullptr);
    const DOCINFOW document = Document(u"Card");
    EXPECT_EQ(StartDocW(hdc, &document), SP_ERROR);
    EXPECT_TRUE(printer.JournalOf({"DrvStartDoc"}).empty());
    DeleteDC(hdc);

    printer.Driver().clearJournal();
    printer.Driver().failEvent(DOCUMENTEVENT_ENDPAGE);
    hdc = printer.CreateDc();
    ASSERT_NE(hdc, nullptr);
    PrintCard(hdc);
    EXPECT_EQ(printer.JournalOf({"Event 7", "DrvSendPage", "DrvEndDoc"}),
              (Lines{"Event 7", "DrvSendPage", "DrvEndDoc 0"}));
    DeleteDC(hdc);
}

TEST(PrinterDc, ResetDcMakesANewPdevAndHandsTheOldOneToDrvResetPdev) {
    FakeDriverPrinter printer;
    const DEVMODEW portrait = Devmode(DMORIENT_PORTRAIT);
    const DEVMODEW landscape = Devmode(DMORIENT_LANDSCAPE);
    const HDC hdc = printer.CreateDc(&portrait);
    ASSERT_NE(hdc, nullptr);
    EXPECT_EQ(GetDeviceCaps(hdc, HORZRES), 120);
    printer.Driver().clearJournal();

    EXPECT_EQ(ResetDCW(hdc, &landscape), hdc);
    EXPECT_EQ(GetDeviceCaps(hdc, HORZRES), 200);
    EXPECT_EQ(printer.Journal(),
              (Lines{"Event 3",
                     "DrvEnablePDEV Test Card Printer devmode=Test Card Printer landscape=1 "
                     "printer=1 device=1",
                     "DrvCompletePDEV 2", "DrvResetPDEV 1 2", "DrvDisableSurface 1",
                     "DrvEnableSurface 2", "DrvDisablePDEV 1", "Event 4"}));
    DeleteDC(hdc);
}

// A driver's realisation of the selected brush belongs to its PDEV: after ResetDC the brush is
// realised again, even when the new page lands where an old one was.
TEST(PrinterDc, ResetDcRealisesTheSelectedBrushAgain) {
    FakeDriverPrinter printer;
    const DEVMODEW portrait = Devmode(DMORIENT_PORTRAIT);
    const DEVMODEW landscape = Devmode(DMORIENT_LANDSCAPE);
    const HDC hdc = printer.CreateDc(&portrait);
    ASSERT_NE(hdc, nullptr);
    const auto dc = platform::gdi::FindDc(hdc);
    ASSERT_NE(BRUSHOBJ_pvAllocRbrush(dc->SelectedBrush(), 16), nullptr);
    EXPECT_NE(dc->SelectedBrush()->pvRbrush, nullptr);
    EXPECT_EQ(ResetDCW(hdc, &landscape), hdc);
    EXPECT_EQ(ResetDCW(hdc, &portrait), hdc);
    EXPECT_EQ(dc->SelectedBrush()->pvRbrush, nullptr);
    DeleteDC(hdc);
}

// Inside a document the new PDEV is started on the document: DrvStartDoc with its name and job.
TEST(PrinterDc, ResetDcInsideADocumentStartsTheDocumentOnTheNewPdev) {
    FakeDriverPrinter printer;
    const DEVMODEW landscape = Devmode(DMORIENT_LANDSCAPE);
    const HDC hdc = printer.CreateDc();
    ASSERT_NE(hdc, nullptr);
    const DOCINFOW document{sizeof(DOCINFOW), u"Card", nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(hdc, &document), 0);
    ASSERT_GT(StartPage(hdc), 0);
    ASSERT_GT(EndPage(hdc), 0);
    printer.Driver().clearJournal();

    EXPECT_EQ(ResetDCW(hdc, &landscape), hdc);
    EXPECT_EQ(printer.JournalOf({"Drv"}),
              (Lines{"DrvEnablePDEV Test Card Printer devmode=Test Card Printer landscape=1 "
                     "printer=1 device=1",
                     "DrvCompletePDEV 2", "DrvResetPDEV 1 2", "DrvDisableSurface 1",
                     "DrvEnableSurface 2", "DrvDisablePDEV 1", "DrvStartDoc Card job=1"}));
    ASSERT_GT(StartPage(hdc), 0);
    ASSERT_GT(EndPage(hdc), 0);
    EXPECT_GT(EndDoc(hdc), 0);
    DeleteDC(hdc);
}

TEST(PrinterDc, DeviceCapsComeFromTheDriversGdiInfo) {
    FakeDriverPrinter printer;
    const HDC hdc = printer.CreateDc();
    ASSERT_NE(hdc, nullptr);
    const std::pair<int, int> expected[] = {
        {TECHNOLOGY, DT_RASPRINTER},
        {HORZRES, 120},
        {VERTRES, 200},
        {LOGPIXELSX, 300},
        {LOGPIXELSY, 300},
        {BITSPIXEL, 24},
        {PLANES, 1},
        {PHYSICALWIDTH, 130},
        {PHYSICALHEIGHT, 214},
        {PHYSICALOFFSETX, 5},
        {PHYSICALOFFSETY, 7},
        {HORZSIZE, 10},
    };
    for (const auto& [index, value] : expected)
        EXPECT_EQ(GetDeviceCaps(hdc, index), value) << "index " << index;
    EXPECT_TRUE(GetDeviceCaps(hdc, RASTERCAPS) & RC_STRETCHDIB);
    DeleteDC(hdc);
}

TEST(PrinterDc, EscapesReachDrvEscapeAfterTheEscapeEvent) {
    FakeDriverPrinter printer;
    const HDC hdc = printer.CreateDc();
    ASSERT_NE(hdc, nullptr);
    const DWORD passThrough = PASSTHROUGH, outputToFile = kOutputToFile;
    const char data[] = "\x05\x00HELLO";
    EXPECT_EQ(
        ExtEscape(hdc, QUERYESCSUPPORT, 4, reinterpret_cast<LPCSTR>(&passThrough), 0, nullptr), 1);
    EXPECT_EQ(
        ExtEscape(hdc, QUERYESCSUPPORT, 4, reinterpret_cast<LPCSTR>(&outputToFile), 0, nullptr), 0);
    EXPECT_EQ(Escape(hdc, PASSTHROUGH, 7, data, nullptr), 5);
    EXPECT_EQ(DrawEscape(hdc, 4242, 0, nullptr), 7);
    EXPECT_EQ(printer.JournalOf({"Event 11", "DrvEscape", "DrvDrawEscape"}),
              (Lines{"Event 11 8", "DrvEscape 8 pdev=1 input=4", "Event 11 8",
                     "DrvEscape 8 pdev=1 input=4", "Event 11 13", "DrvEscape 13 pdev=1 input=7",
                     "DrvDrawEscape 1092 clip=1 input=0"}));
    DeleteDC(hdc);
}

// The card driver's user-interface library hands each card's file to the graphics library
// from within DOCUMENTEVENT_ENDPAGE, through ExtEscape on the same DC.
TEST(PrinterDc, EscapeFromWithinTheEndPageEventReachesTheDriverBeforeTheSendPage) {
    FakeDriverPrinter printer;
    printer.Driver().escapeAtEndPage(kOutputToFile);
    const HDC hdc = printer.CreateDc();
    ASSERT_NE(hdc, nullptr);
    PrintCard(hdc);
    EXPECT_EQ(printer.JournalOf({"Event 7", "Event 11", "DrvEscape", "DrvSendPage"}),
              (Lines{"Event 7", "Event 11 7FFD0000", "DrvEscape 7FFD0000 pdev=1 input=4",
                     "DrvSendPage"}));
    DeleteDC(hdc);
}

TEST(PrinterDc, InformationContextHasAPdevWithoutSurfaceAndCannotPrint) {
    FakeDriverPrinter printer;
    const HDC hdc = CreateICW(nullptr, kFakeDriverPrinterName, nullptr, nullptr);
    ASSERT_NE(hdc, nullptr);
    EXPECT_EQ(GetDeviceCaps(hdc, VERTRES), 200);
    const DWORD escape = PASSTHROUGH;
    EXPECT_EQ(ExtEscape(hdc, QUERYESCSUPPORT, 4, reinterpret_cast<LPCSTR>(&escape), 0, nullptr), 1);
    const DOCINFOW document = Document(u"Card");
    EXPECT_EQ(StartDocW(hdc, &document), SP_ERROR);
    EXPECT_FALSE(Rectangle(hdc, 0, 0, 10, 10));
    EXPECT_TRUE(DeleteDC(hdc));
    EXPECT_EQ(printer.JournalOf({"Event 1 ", "DrvEnableSurface", "DrvEscape", "DrvDisablePDEV"}),
              (Lines{"Event 1 Test Card Printer ic=1", "DrvEscape 8 pdev=1 input=4",
                     "DrvDisablePDEV 1"}));
}

TEST(PrinterDc, DeletingADcInADocumentAbortsTheDocument) {
    FakeDriverPrinter printer;
    const HDC hdc = printer.CreateDc();
    ASSERT_NE(hdc, nullptr);
    const DOCINFOW document = Document(nullptr);
    ASSERT_GT(StartDocW(hdc, &document), 0);
    ASSERT_GT(StartPage(hdc), 0);
    EXPECT_TRUE(DeleteDC(hdc));
    EXPECT_EQ(printer.JournalOf({"DrvStartDoc", "Event 9", "DrvEndDoc", "Event 10"}),
              (Lines{"DrvStartDoc (none) job=1", "Event 9", "DrvEndDoc 1", "Event 10"}));
}

TEST(PrinterDc, RefusesDevmodesTooShortOrTooLongBeforeTheDriverSeesThem) {
    FakeDriverPrinter printer;
    for (const WORD size : {WORD{40}, WORD{sizeof(DEVMODEW) + 2}}) {
        DEVMODEW devmode = Devmode(DMORIENT_PORTRAIT);
        devmode.dmSize = size;
        EXPECT_EQ(printer.CreateDc(&devmode), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    EXPECT_TRUE(printer.JournalOf({"DrvEnablePDEV", "Event 1"}).empty());
}
