// Whole documents through the layer's GDI and the installed driver, read back from the job with
// the job-stream reader: where page pixels land on the printhead lines, the sides of one- and
// two-sided cards, pass-through documents, resin-only printing, a missing colour-match table
// and two documents printed at once.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <platform_extensions.h>
#include <platform_test_controls.h>

#include "card_job.h"
#include "card_page.h"
#include "head_image.h"
#include "spooled_jobs.h"
#include "tarvo_job.h"
#include "test_printer.h"

namespace {

constexpr char16_t kFamily1[] = u"Corvanta Osprel/Mirel 2e (V2)";

using Draw = std::function<void(HDC, int page)>;

std::span<const uint8_t> AsBytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// A card job's bytes without the time it was written ("TDT" and its value).
std::string WithoutTime(std::string job) {
    const size_t at = job.find(",TDT");
    if (at != std::string::npos) {
        job.erase(at + 4, job.find(',', at + 4) - (at + 4));
    }
    return job;
}

void Fill(HDC hdc, RECT rect, COLORREF colour) {
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

DriverDevmode Oriented(DriverDevmode devmode, bool landscape) {
    devmode.dm.dmFields |= DM_ORIENTATION;
    devmode.dm.dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    return devmode;
}

class PageFlowTest : public ::testing::Test {
protected:
    void SetUp() override { UseTestClock(); }

    // A printer of the driver, which keeps its printed jobs.
    void Install(const std::u16string& driver) {
        driver_ = driver;
        printer_ = u"Card Printer " + std::u16string(1, u'A' + installed_++);
        InstallCardPrinter(printer_, driver, u"C:\\" + printer_ + u".prn",
                           PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS);
    }

    // The driver's defaults without colour matching, so that a pixel's ink is its complement.
    DriverDevmode Devmode() const {
        DriverDevmode devmode = CardDevmode(driver_, printer_);
        devmode.priv.colourCorrection = 0;
        return devmode;
    }

    HDC StartDocument(const DriverDevmode& devmode, const WCHAR* name = u"Card") const {
        const HDC hdc = CreateDCW(u"WINSPOOL", printer_.c_str(), nullptr, &devmode.dm);
        EXPECT_NE(hdc, nullptr);
        const DOCINFOW document{sizeof(DOCINFOW), name, nullptr, nullptr, 0};
        EXPECT_GT(StartDocW(hdc, &document), 0);
        return hdc;
    }

    std::vector<std::string> Jobs() const {
        std::vector<std::string> jobs;
        for (const auto& job : testing_support::SpooledJobs(printer_)) {
            jobs.push_back(job.contents);
        }
        return jobs;
    }

    // Prints a document of `pages` pages, each drawn by `draw`; the bytes of the jobs it made,
    // in order.
    std::vector<std::string> Print(const DriverDevmode& devmode, int pages, const Draw& draw,
                                   const WCHAR* name = u"Card") const {
        const size_t earlier = Jobs().size();
        const HDC hdc = StartDocument(devmode, name);
        for (int page = 1; page <= pages; ++page) {
            EXPECT_GT(StartPage(hdc), 0);
            draw(hdc, page);
            EXPECT_GT(EndPage(hdc), 0) << "page " << page;
        }
        EXPECT_GT(EndDoc(hdc), 0);
        DeleteDC(hdc);
        std::vector<std::string> jobs = Jobs();
        jobs.erase(jobs.begin(), jobs.begin() + std::min(earlier, jobs.size()));
        return jobs;
    }

    std::string PrintOne(const DriverDevmode& devmode, int pages, const Draw& draw) {
        const auto jobs = Print(devmode, pages, draw);
        EXPECT_EQ(jobs.size(), 1u);
        return jobs.empty() ? std::string() : jobs.back();
    }

    std::u16string driver_;
    std::u16string printer_;
    int installed_ = 0;
};

// A panel of a card job's side by its channel letter, unpacked onto the head positions.
job_stream::DotImage CardPanel(const job_stream::CardJobSide& side, char channel) {
    for (const auto& panel : side.panels) {
        if (panel.channel == channel) {
            return job_stream::UnpackPanel(panel, *job_stream::HeadLayoutOf(side));
        }
    }
    ADD_FAILURE() << "no panel " << channel;
    return {};
}

uint8_t TarvoInk(const job_stream::TarvoSide& side, char channel, int dot, int line) {
    for (const auto& panel : side.panels) {
        if (panel.channel == channel) {
            return panel.bytes[size_t(line) * job_stream::kTarvoPanelDots + dot];
        }
    }
    ADD_FAILURE() << "no panel " << channel;
    return 0;
}

struct MarkerCase {
    const char* name;
    const char16_t* driver;
    bool landscape;
    LONG rotate180;
    int dot;   // where page pixel (10, 20) lands: position along the printhead line
    int line;  // and the printhead line
};

// One cyan pixel at page column 10, row 20; the card families' heads start the image at
// position 16 (672 dots, family 1) or 15 (768 dots) with the default printhead position.
TEST_F(PageFlowTest, APagePixelLandsWhereThePlacementTablePutsIt) {
    const MarkerCase cases[] = {
        {"family 3 landscape", kBaltremDriver, true, 0, 15 + 641 - 20, 10},
        {"family 3 landscape turned", kBaltremDriver, true, 1, 15 + 20, 1015 - 10},
        {"family 3 portrait", kBaltremDriver, false, 0, 15 + 10, 20},
        {"family 3 portrait turned", kBaltremDriver, false, 1, 15 + 641 - 10, 1015 - 20},
        {"family 1 landscape turns once more", kFamily1, true, 0, 16 + 20, 1015 - 10},
        {"family 1 portrait turns once more", kFamily1, false, 0, 16 + 641 - 10, 1015 - 20},
        {"reverse transfer landscape", kTarvoDriver, true, 0, 10, 663 - 20},
        {"reverse transfer landscape turned", kTarvoDriver, true, 1, 1035 - 10, 20},
        {"reverse transfer portrait", kTarvoDriver, false, 0, 20, 10},
        {"reverse transfer portrait turned", kTarvoDriver, false, 1, 1035 - 20, 663 - 10},
    };
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (driver_ != c.driver) {
            Install(c.driver);
        }
        DriverDevmode devmode = Oriented(Devmode(), c.landscape);
        devmode.priv.colourFormatFront = 0;
        devmode.priv.front.rotate180 = c.rotate180;
        const auto jobs = Print(devmode, 1, [](HDC hdc, int) {
            Fill(hdc, {10, 20, 11, 21}, RGB(0, 255, 255));
        });
        ASSERT_FALSE(jobs.empty());
        const std::string& job = jobs.back();
        if (c.driver == std::u16string(kTarvoDriver)) {
            const auto side = job_stream::ReadTarvoJob(AsBytes(job)).sides.at(0);
            EXPECT_EQ(TarvoInk(side, 'C', c.dot, c.line), 255);
            EXPECT_EQ(TarvoInk(side, 'C', c.dot + 1, c.line), 0);
            continue;
        }
        const auto side = job_stream::ReadCardJob(AsBytes(job)).sides.at(0);
        const auto cyan = CardPanel(side, 'R');
        ASSERT_EQ(cyan.lines, 1016);
        EXPECT_EQ(cyan.At(c.dot, c.line), 63);
        int inked = 0;
        for (uint8_t value : cyan.values) {
            inked += value != 0;
        }
        EXPECT_EQ(inked, 1);
    }
}

// A red square and a black one on the front of each family's default card: the red square in
// the magenta and yellow panels only, the black one in the K panel only.
TEST_F(PageFlowTest, EachFamilyPrintsItsSideIntoItsPanels) {
    const Draw card = [](HDC hdc, int) {
        Fill(hdc, {100, 100, 200, 200}, RGB(255, 0, 0));
        Fill(hdc, {300, 100, 400, 200}, RGB(0, 0, 0));
    };
    // Page pixel (150, 150) and (350, 150) on the default landscape front of each family.
    for (const char16_t* driver : {kFamily1, kBaltremDriver}) {
        SCOPED_TRACE(std::string(driver, driver + 6));
        Install(driver);
        const std::string job = PrintOne(Oriented(Devmode(), true), 1, card);
        const auto read = job_stream::ReadCardJob(AsBytes(job));
        ASSERT_EQ(read.sides.size(), 1u);
        const bool family1 = driver == std::u16string(kFamily1);
        // Family 1 turns the landscape page; its head starts one position later.
        const auto place = [&](int column, int row) {
            return family1 ? std::pair{16 + row, 1015 - column} : std::pair{15 + 641 - row, column};
        };
        const auto [redDot, redLine] = place(150, 150);
        const auto [blackDot, blackLine] = place(350, 150);
        std::string channels;
        for (const auto& size : read.sides[0].sizes) {
            channels += size.channel;
        }
        EXPECT_EQ(channels, "BGK") << "no cyan anywhere";
        EXPECT_EQ(CardPanel(read.sides[0], 'G').At(redDot, redLine), 63);
        EXPECT_EQ(CardPanel(read.sides[0], 'B').At(redDot, redLine), 63);
        EXPECT_EQ(CardPanel(read.sides[0], 'K').At(redDot, redLine), 0);
        EXPECT_EQ(CardPanel(read.sides[0], 'K').At(blackDot, blackLine), 1);
        EXPECT_EQ(CardPanel(read.sides[0], 'G').At(blackDot, blackLine), 0);
    }
    Install(kTarvoDriver);
    const std::string job = PrintOne(Oriented(Devmode(), true), 1, card);
    const auto read = job_stream::ReadTarvoJob(AsBytes(job));
    ASSERT_EQ(read.sides.size(), 1u);
    EXPECT_EQ(read.argument & 0xF, 1u | 2 | 8) << "yellow, magenta and K; no cyan";
    const auto& side = read.sides[0];
    EXPECT_EQ(TarvoInk(side, 'M', 150, 663 - 150), 255);
    EXPECT_EQ(TarvoInk(side, 'Y', 150, 663 - 150), 255);
    EXPECT_EQ(TarvoInk(side, 'K', 150, 663 - 150), 0);
    EXPECT_EQ(TarvoInk(side, 'K', 350, 663 - 150), 255);
    EXPECT_EQ(TarvoInk(side, 'M', 350, 663 - 150), 0);
}

// Two-sided cards: page 1 is held, page 2 writes the front and then the back; a third page is
// a front that the end of the document prints alone.
TEST_F(PageFlowTest, TwoSidedCardsHoldTheirFrontUntilTheBack) {
    const Draw marked = [](HDC hdc, int page) {
        Fill(hdc, {10 * page, 10, 10 * page + 5, 15}, RGB(0, 0, 0));
    };
    Install(kBaltremDriver);
    DriverDevmode devmode = Devmode();
    devmode.dm.dmDuplex = DMDUP_VERTICAL;
    for (int pages : {2, 3}) {
        const std::string job = PrintOne(devmode, pages, marked);
        const auto read = job_stream::ReadCardJob(AsBytes(job));
        ASSERT_EQ(read.sides.size(), size_t(pages));
        EXPECT_EQ(read.sides[0].Value("DPX"), "ON");
        EXPECT_TRUE(read.sides[0].Value("VER")) << "the front carries the job's settings";
        EXPECT_FALSE(read.sides[1].Value("VER")) << "the back does not";
        if (pages == 3) {
            EXPECT_EQ(read.sides[2].Value("DPX"), "OFF");
            EXPECT_TRUE(read.sides[2].Value("VER"));
        }
    }

    Install(kTarvoDriver);
    devmode = Devmode();
    devmode.dm.dmDuplex = DMDUP_VERTICAL;
    const std::string job = PrintOne(devmode, 3, marked);
    // One packet per card, each as long as its header says.
    ASSERT_GE(job.size(), 12u);
    uint32_t firstLength = 0;
    std::memcpy(&firstLength, job.data() + 8, 4);
    ASSERT_LT(firstLength, job.size());
    const auto twoSided = job_stream::ReadTarvoJob(AsBytes(job.substr(0, firstLength)));
    EXPECT_TRUE(twoSided.TwoSided());
    EXPECT_EQ(twoSided.sides.size(), 2u);
    const auto alone = job_stream::ReadTarvoJob(AsBytes(job.substr(firstLength)));
    EXPECT_FALSE(alone.TwoSided());
    EXPECT_EQ(alone.sides.size(), 1u);
}

// Duplex mode 2 prints every page as the back of its own card, each with its own header.
TEST_F(PageFlowTest, BackOnlyDocumentsPrintEveryPageAsABack) {
    Install(kBaltremDriver);
    DriverDevmode devmode = Devmode();
    devmode.priv.duplexMode = 2;
    const std::string job = PrintOne(devmode, 2, [](HDC hdc, int) {
        Fill(hdc, {10, 10, 20, 20}, RGB(0, 0, 0));
    });
    const auto read = job_stream::ReadCardJob(AsBytes(job));
    ASSERT_EQ(read.sides.size(), 2u);
    for (const auto& side : read.sides) {
        EXPECT_TRUE(side.Has("BSO"));
        EXPECT_EQ(side.Value("PAG"), "1");
    }
}

// A pass-through document renders nothing: its job is exactly its escapes' bytes.
TEST_F(PageFlowTest, APassThroughDocumentSendsOnlyItsEscapeBytes) {
    Install(kBaltremDriver);
    const DriverDevmode devmode = Devmode();
    const auto jobs = Print(
        devmode, 1,
        [](HDC hdc, int) {
            const char data[] = {5, 0, 'h', 'e', 'l', 'l', 'o'};
            EXPECT_EQ(ExtEscape(hdc, PASSTHROUGH, sizeof(data), data, 0, nullptr), 5);
            Fill(hdc, {10, 10, 200, 200}, RGB(0, 0, 0));
        },
        u"Printer Data db936dfc-3cb6-45aa-8a1b-706938529361");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0], "hello");
}

// A family-3 printer loaded with a resin-only ribbon prints K only, unless the settings turn
// the dynamic interface off.
TEST_F(PageFlowTest, AResinOnlyRibbonForcesKOnly) {
    Install(kBaltremDriver);
    const HANDLE printer = testing_support::OpenTestPrinter(printer_, PRINTER_ALL_ACCESS);
    for (const auto& [name, value] :
         {std::pair{u"ES_ColourLength", 0u}, {u"ES_ResinLength", 300u}}) {
        std::u16string valueName = name;
        DWORD data = value;
        ASSERT_EQ(SetPrinterDataW(printer, valueName.data(), REG_DWORD,
                                  reinterpret_cast<LPBYTE>(&data), sizeof(data)),
                  static_cast<DWORD>(ERROR_SUCCESS));
    }
    ClosePrinter(printer);
    const Draw grey = [](HDC hdc, int) { Fill(hdc, {100, 100, 300, 300}, RGB(128, 128, 128)); };
    for (LONG dynamicUiOff : {0, 1}) {
        DriverDevmode devmode = Devmode();
        devmode.priv.colourFormatFront = 1;
        devmode.priv.dynamicUiOff = dynamicUiOff;
        const auto read = job_stream::ReadCardJob(AsBytes(Print(devmode, 1, grey).back()));
        std::string channels;
        for (const auto& size : read.sides.at(0).sizes) {
            channels += size.channel;
        }
        EXPECT_EQ(channels, dynamicUiOff ? "BGR" : "K") << dynamicUiOff;
        EXPECT_EQ(read.sides[0].Value("IMF"), dynamicUiOff ? "BGRK" : "K");
    }
}

// Without its colour-match table a document fails when a user at the console can be told, and
// prints without the table otherwise.
TEST_F(PageFlowTest, AMissingColourTableFailsTheDocumentOnlyWithAConsoleUser) {
    Install(kTarvoDriver);
    const auto drivers = platform::HostPath(u"C:\\Windows\\System32\\spool\\drivers\\x64\\3");
    ASSERT_TRUE(drivers);
    ASSERT_TRUE(std::filesystem::remove(*drivers / "CVAIOX.dll"));
    const DriverDevmode devmode = Devmode();
    const auto jobs = Print(devmode, 1, [](HDC hdc, int) { Fill(hdc, {0, 0, 5, 5}, 0); });
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_NO_THROW(job_stream::ReadTarvoJob(AsBytes(jobs[0])));
    EXPECT_TRUE(platform::sessions::SentMessages().empty());

    platform::sessions::UseStandInConsoleSession();
    const HDC hdc = CreateDCW(u"WINSPOOL", printer_.c_str(), nullptr, &devmode.dm);
    const DOCINFOW document{sizeof(DOCINFOW), u"Card", nullptr, nullptr, 0};
    EXPECT_LE(StartDocW(hdc, &document), 0);
    DeleteDC(hdc);
    const auto sent = platform::sessions::SentMessages();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].title, u"COLOUR MATCH TABLE");
    EXPECT_EQ(sent[0].message, u"External Colour match table not loaded. Aborting");
    EXPECT_EQ(sent[0].style, static_cast<DWORD>(MB_ICONINFORMATION));
}

// A front held when the document ends prints alone as a one-sided card, unless the document
// is aborted. The per-card output file shows what the document wrote.
TEST_F(PageFlowTest, AHeldFrontPrintsAloneUnlessTheDocumentIsAborted) {
    constexpr int kOutputToFile = 0x7FFD0000;
    Install(kBaltremDriver);
    DriverDevmode devmode = Devmode();
    devmode.dm.dmDuplex = DMDUP_VERTICAL;
    for (bool aborted : {false, true}) {
        const HANDLE file = CreateFileW(u"C:\\front.prn", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        const HDC hdc = StartDocument(devmode);
        const LONG handle = static_cast<LONG>(reinterpret_cast<ULONG_PTR>(file));
        ASSERT_EQ(ExtEscape(hdc, kOutputToFile, sizeof(handle), reinterpret_cast<LPCSTR>(&handle),
                            0, nullptr),
                  1);
        ASSERT_GT(StartPage(hdc), 0);
        Fill(hdc, {0, 0, 9, 9}, 0);
        ASSERT_GT(EndPage(hdc), 0);
        EXPECT_GT(aborted ? AbortDoc(hdc) : EndDoc(hdc), 0);
        DeleteDC(hdc);
        std::string written(2000000, '\0');
        DWORD read = 0;
        SetFilePointer(file, 0, nullptr, FILE_BEGIN);
        ASSERT_TRUE(ReadFile(file, written.data(), DWORD(written.size()), &read, nullptr));
        CloseHandle(file);
        written.resize(read);
        if (aborted) {
            EXPECT_EQ(written.size(), 0u);
            continue;
        }
        const auto job = job_stream::ReadCardJob(AsBytes(written));
        ASSERT_EQ(job.sides.size(), 1u);
        EXPECT_EQ(job.sides[0].Value("DPX"), "OFF");
    }
}

// Two documents rendered at the same time on two threads give the bytes each gives alone.
TEST_F(PageFlowTest, TwoDocumentsAtOnceGiveTheBytesOfEachAlone) {
    for (const char16_t* driver : {kBaltremDriver, kTarvoDriver}) {
        SCOPED_TRACE(std::string(driver, driver + 12));
        Install(driver);
        const auto draw = [](int shade) {
            return [shade](HDC hdc, int) {
                Fill(hdc, {50, 50, 600, 400}, RGB(shade, 255 - shade, 90));
                Fill(hdc, {100, 450, 700, 500}, RGB(0, 0, 0));
            };
        };
        DriverDevmode devmode = Devmode();
        const size_t earlier = Jobs().size();
        const std::string first = Print(devmode, 1, draw(40)).back();
        const std::string second = Print(devmode, 1, draw(200)).back();
        std::thread one([&] { Print(devmode, 1, draw(40)); });
        std::thread two([&] { Print(devmode, 1, draw(200)); });
        one.join();
        two.join();
        const auto jobs = Jobs();
        ASSERT_EQ(jobs.size(), earlier + 4);
        std::vector<std::string> together{WithoutTime(jobs[earlier + 2]),
                                          WithoutTime(jobs[earlier + 3])};
        std::sort(together.begin(), together.end());
        std::vector<std::string> alone{WithoutTime(first), WithoutTime(second)};
        std::sort(alone.begin(), alone.end());
        EXPECT_TRUE(together == alone);
    }
}

}  // namespace
