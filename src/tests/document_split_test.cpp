// Multi-card documents of outside card applications, printed through the layer's GDI on a
// printer whose user-interface library is the real cvaui: the jobs each document becomes and
// the pages each job received from the recording graphics driver.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <platform_extensions.h>
#include <platform_test_controls.h>

#include "devmode_defaults.h"
#include "fake_driver_printer.h"
#include "installed_cvaui.h"
#include "other_user.h"
#include "printer_values.h"
#include "spooler_service.h"
#include "temp_root.h"
#include "test_printer.h"

namespace {

using testing_support::FakeDriverPrinter;
using testing_support::SpooledJob;

constexpr char16_t kBaltrem[] = u"Corvanta Baltrem (V2)";
constexpr char16_t kModel22[] = u"Corvanta Osprel Pro Wynmar (V2)";
constexpr char16_t kModel41[] = u"Ostrivan Pro Wynmar (V2)";
constexpr char16_t kDocument[] = u"Batch";
constexpr SHORT kOneSide = 0;
constexpr SHORT kBothSides = 1;

struct DevmodeChoice {
    const char16_t* model;  // the driver name whose defaults the DEVMODE carries
    SHORT duplexMode = kOneSide;
    SHORT copies = 1;
    SHORT imageSizeMode = 0;
    SHORT documentPageCount = 0;
};

DriverDevmode CardDevmode(const DevmodeChoice& choice) {
    DriverDevmode devmode{};
    BuildDefaultDevmode(devmode, choice.model);
    devmode.dm.dmCopies = choice.copies;
    devmode.priv.duplexMode = choice.duplexMode;
    devmode.priv.imageSizeMode = choice.imageSizeMode;
    devmode.priv.documentPageCount = choice.documentPageCount;
    return devmode;
}

// A DEVMODE of another driver: the public part only.
DEVMODEW ForeignDevmode() {
    DEVMODEW devmode{};
    devmode.dmSpecVersion = DM_SPECVERSION;
    devmode.dmSize = sizeof(DEVMODEW);
    return devmode;
}

// Prints `pages` empty pages as one document; false when a call fails.
bool Print(const DEVMODEW* devmode, int pages) {
    const HDC hdc = CreateDCW(u"WINSPOOL", kCvauiPrinterName, nullptr, devmode);
    if (hdc == nullptr)
        return false;
    const DOCINFOW document{static_cast<int>(sizeof(DOCINFOW)), kDocument, nullptr, nullptr, 0};
    bool printed = StartDocW(hdc, &document) > 0;
    for (int page = 0; printed && page < pages; ++page)
        printed = StartPage(hdc) > 0 && EndPage(hdc) > 0;
    printed = printed && EndDoc(hdc) > 0;
    return DeleteDC(hdc) && printed;
}

bool Print(const DriverDevmode& devmode, int pages) {
    return Print(&devmode.dm, pages);
}

std::string Narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

// "name | datatype | total pages | contents" of each card job, after the application's own job.
std::vector<std::string> Describe(const std::vector<SpooledJob>& jobs) {
    std::vector<std::string> lines;
    for (size_t i = 1; i < jobs.size(); ++i) {
        lines.push_back(Narrow(jobs[i].document) + " | " + Narrow(jobs[i].datatype) + " | " +
                        std::to_string(jobs[i].totalPages) + " | " + jobs[i].contents);
    }
    return lines;
}

void ExpectApplicationJob(const std::vector<SpooledJob>& jobs, const std::string& contents) {
    ASSERT_FALSE(jobs.empty());
    EXPECT_EQ(jobs[0].document, kDocument);
    EXPECT_EQ(jobs[0].contents, contents);
}

void Announce(const FakeDriverPrinter& printer, DWORD pages, const char16_t* documentName) {
    printer.SetDword(u"iPagesInDoc", pages);
    if (documentName != nullptr)
        printer.SetText(u"DocumentName", documentName);
}

struct Document {
    const char* name;
    DevmodeChoice devmode;
    std::optional<DWORD> announcedPages;
    const char16_t* documentName;  // null: the printer holds none
    int pages;
    bool holdsFronts = false;                // the graphics library holds each front for its back
    std::vector<std::string> cardJobs = {};  // as Describe gives them
    std::string applicationJob = {};         // what the application's own job received
};

const Document kDocuments[] = {
    {.name = "FivePagesInPairsAreThreeCardPairJobs",
     .devmode = {kBaltrem, kBothSides},
     .announcedPages = 5,
     .documentName = u"Badges",
     .pages = 5,
     .holdsFronts = true,
     .cardJobs = {"Badges : 1/3 | RAW | 2 | page 1\npage 2\n",
                  "Badges : 2/3 | RAW | 2 | page 3\npage 4\n",
                  "Badges : 3/3 | RAW | 1 | page 5\n"}},
    {.name = "ThreeSingleSidedCardsAreThreeJobs",
     .devmode = {kBaltrem},
     .announcedPages = 3,
     .documentName = u"Staff",
     .pages = 3,
     .cardJobs = {"Staff : 1/3 | RAW | 1 | page 1\n", "Staff : 2/3 | RAW | 1 | page 2\n",
                  "Staff : 3/3 | RAW | 1 | page 3\n"}},
    {.name = "TwoCopiesOfSingleSidedCardsAreNotSplit",
     .devmode = {kBaltrem, kOneSide, 2},
     .announcedPages = 5,
     .documentName = u"Badges",
     .pages = 5,
     .applicationJob = "page 1\npage 2\npage 3\npage 4\npage 5\n"},
    {.name = "OneCardPairIsNotSplit",
     .devmode = {kBaltrem, kBothSides},
     .announcedPages = 2,
     .documentName = u"Badges",
     .pages = 2,
     .applicationJob = "page 1\npage 2\n"},
    {.name = "WithoutDocumentNameTheDocumentPrintsAsUsual",
     .devmode = {kBaltrem},
     .announcedPages = 3,
     .documentName = nullptr,
     .pages = 3,
     .applicationJob = "page 1\npage 2\npage 3\n"},
    {.name = "WithoutAnnouncedPagesTheDocumentPrintsAsUsual",
     .devmode = {kBaltrem},
     .announcedPages = std::nullopt,
     .documentName = u"Badges",
     .pages = 2,
     .applicationJob = "page 1\npage 2\n"},
    {.name = "Model22AtFullSizePrintsPairsWhateverItsDuplexMode",
     .devmode = {kModel22, kOneSide, 1, 1, 4},
     .announcedPages = 4,
     .documentName = u"Passes",
     .pages = 4,
     .cardJobs = {"Passes : 1/2 | RAW | 2 | page 1\npage 2\n",
                  "Passes : 2/2 | RAW | 2 | page 3\npage 4\n"}},
    {.name = "Model41AtFullSizePrintsPairsWhateverItsDuplexModeAndCopies",
     .devmode = {kModel41, kOneSide, 2, 1, 2},
     .announcedPages = 3,
     .documentName = u"Passes",
     .pages = 3,
     .cardJobs = {"Passes : 1/2 | RAW | 2 | page 1\npage 2\n",
                  "Passes : 2/2 | RAW | 1 | page 3\n"}},
    {.name = "Model41AtAnotherImageSizeKeepsSingleCards",
     .devmode = {kModel41, kOneSide, 1, 2, 2},
     .announcedPages = 2,
     .documentName = u"Passes",
     .pages = 2,
     .cardJobs = {"Passes : 1/2 | RAW | 1 | page 1\n", "Passes : 2/2 | RAW | 1 | page 2\n"}},
    {.name = "PagesBeyondTheAnnouncedCountGoToTheApplicationsJob",
     .devmode = {kBaltrem},
     .announcedPages = 2,
     .documentName = u"Badges",
     .pages = 4,
     .cardJobs = {"Badges : 1/2 | RAW | 1 | page 1\n", "Badges : 2/2 | RAW | 1 | page 2\n"},
     .applicationJob = "page 3\npage 4\n"},
    {.name = "PairsBeyondTheAnnouncedCountGoToTheApplicationsJob",
     .devmode = {kBaltrem, kBothSides},
     .announcedPages = 3,
     .documentName = u"Badges",
     .pages = 6,
     .holdsFronts = true,
     .cardJobs = {"Badges : 1/2 | RAW | 2 | page 1\npage 2\n",
                  "Badges : 2/2 | RAW | 1 | page 3\npage 4\n"},
     .applicationJob = "page 5\npage 6\n"},
    {.name = "CardJobsWithoutPagesAreDeleted",
     .devmode = {kBaltrem},
     .announcedPages = 4,
     .documentName = u"Badges",
     .pages = 2,
     .cardJobs = {"Badges : 1/4 | RAW | 1 | page 1\n", "Badges : 2/4 | RAW | 1 | page 2\n"}},
    {.name = "ADamagedPageCountIsNotSplit",
     .devmode = {kBaltrem},
     .announcedPages = 0xFFFFFFFF,
     .documentName = u"Badges",
     .pages = 2,
     .applicationJob = "page 1\npage 2\n"},
};

void PrintTo(const Document& document, std::ostream* out) {
    *out << document.name;
}

class DocumentSplit : public ::testing::TestWithParam<Document> {
protected:
    void SetUp() override { platform::UseVirtualClock({2024, 5, 3, 1, 9, 0, 0, 0}); }
};

TEST_P(DocumentSplit, BecomesItsJobs) {
    const Document& document = GetParam();
    FakeDriverPrinter printer(CvauiOverFakeDriverSetup());
    printer.Driver().holdFronts(document.holdsFronts);
    if (document.announcedPages)
        printer.SetDword(u"iPagesInDoc", *document.announcedPages);
    if (document.documentName)
        printer.SetText(u"DocumentName", document.documentName);

    ASSERT_TRUE(Print(CardDevmode(document.devmode), document.pages));

    const std::vector<SpooledJob> jobs = printer.Jobs();
    EXPECT_EQ(Describe(jobs), document.cardJobs);
    ExpectApplicationJob(jobs, document.applicationJob);
    for (const std::string& handOver : printer.JournalOf({"OutputToFile"}))
        EXPECT_TRUE(handOver.starts_with("OutputToFile input=4 ") && !handOver.ends_with("refused"))
            << handOver;
    if (document.cardJobs.empty()) {
        EXPECT_TRUE(printer.JournalOf({"OutputToFile"}).empty());
    } else {
        EXPECT_EQ(printer.JournalOf({"OutputToFile"}).back(), "OutputToFile input=4 spooler")
            << "the graphics library writes to the spooler again after the document";
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, DocumentSplit, ::testing::ValuesIn(kDocuments),
                         [](const auto& document) { return std::string(document.param.name); });

// Another driver's DEVMODE is not split, also after a DC with this driver's; a DC made without a
// DEVMODE prints with the printer's default, which is this driver's, and is split.
TEST(DocumentSplitDevmode, OnlyDcsWithThisDriversDevmodeAreSplit) {
    platform::UseVirtualClock({2024, 5, 3, 1, 9, 0, 0, 0});
    FakeDriverPrinter printer(CvauiOverFakeDriverSetup());
    Announce(printer, 2, u"Badges");
    const DriverDevmode splitting = CardDevmode({kBaltrem});
    const DEVMODEW foreign = ForeignDevmode();
    const HDC earlier = CreateDCW(u"WINSPOOL", kCvauiPrinterName, nullptr, &splitting.dm);
    ASSERT_NE(earlier, nullptr);
    DeleteDC(earlier);
    ASSERT_TRUE(Print(&foreign, 2));
    ASSERT_TRUE(Print(nullptr, 2));

    const std::vector<SpooledJob> jobs = printer.Jobs();
    ASSERT_EQ(jobs.size(), 4u);
    EXPECT_EQ(jobs[0].contents, "page 1\npage 2\n") << "the foreign DEVMODE's job";
    EXPECT_EQ(jobs[1].contents, "") << "the default DEVMODE's own job";
    EXPECT_EQ(Describe({jobs.begin() + 1, jobs.end()}),
              (std::vector<std::string>{"Badges : 1/2 | RAW | 1 | page 1\n",
                                        "Badges : 2/2 | RAW | 1 | page 2\n"}));
}

// "iPagesInDoc" is read by its four bytes whatever its type; a value of another length is no
// count.
struct Announcement {
    const char* name;
    DWORD type;
    std::vector<BYTE> bytes;
    size_t cardJobs;
};

void PrintTo(const Announcement& announcement, std::ostream* out) {
    *out << announcement.name;
}

class DocumentSplitAnnouncement : public ::testing::TestWithParam<Announcement> {
protected:
    void SetUp() override { platform::UseVirtualClock({2024, 5, 3, 1, 9, 0, 0, 0}); }
};

TEST_P(DocumentSplitAnnouncement, ThePageCountIsReadByItsSize) {
    const Announcement& c = GetParam();
    FakeDriverPrinter printer(CvauiOverFakeDriverSetup());
    printer.SetText(u"DocumentName", u"Badges");
    const HANDLE administered =
        testing_support::OpenTestPrinter(kCvauiPrinterName, PRINTER_ALL_ACCESS);
    std::vector<BYTE> bytes = c.bytes;
    ASSERT_EQ(SetPrinterDataW(administered, const_cast<LPWSTR>(u"iPagesInDoc"), c.type,
                              bytes.data(), static_cast<DWORD>(bytes.size())),
              static_cast<DWORD>(ERROR_SUCCESS));
    ClosePrinter(administered);
    ASSERT_TRUE(Print(CardDevmode({kBaltrem}), 2));
    EXPECT_EQ(printer.Jobs().size(), 1 + c.cardJobs);
}

const Announcement kAnnouncements[] = {
    {"Dword", REG_DWORD, {2, 0, 0, 0}, 2},
    {"FourBinaryBytes", REG_BINARY, {2, 0, 0, 0}, 2},
    {"EightBinaryBytes", REG_BINARY, {2, 0, 0, 0, 0, 0, 0, 0}, 0},
    {"TwoBinaryBytes", REG_BINARY, {2, 0}, 0},
};

INSTANTIATE_TEST_SUITE_P(Types, DocumentSplitAnnouncement, ::testing::ValuesIn(kAnnouncements),
                         [](const auto& announcement) {
                             return std::string(announcement.param.name);
                         });

// A marker that a page sends as raw data: the card and the page it belongs to.
std::string Marker(int card, int page) {
    return "<card " + std::to_string(card) + " page " + std::to_string(page) + ">";
}

// The markers in a job's bytes, in order.
std::vector<std::string> MarkersIn(const std::string& contents) {
    std::vector<std::string> markers;
    for (size_t start = contents.find("<card "); start != std::string::npos;
         start = contents.find("<card ", start + 1)) {
        markers.push_back(contents.substr(start, contents.find('>', start) + 1 - start));
    }
    return markers;
}

bool SendPassThrough(HDC hdc, const std::string& data) {
    const auto count = static_cast<WORD>(data.size());
    std::string input(reinterpret_cast<const char*>(&count), sizeof(count));
    input += data;
    return ExtEscape(hdc, PASSTHROUGH, static_cast<int>(input.size()), input.data(), 0, nullptr) ==
           count;
}

// Three cards in pair mode through both real libraries: every page draws and sends a marker of
// its card as raw data; each card job holds exactly its own pages' markers, the application's
// job none.
TEST(DocumentSplitThroughCvau, EachCardJobHoldsItsOwnPages) {
    platform::UseVirtualClock({2024, 5, 3, 1, 9, 0, 0, 0});
    testing_support::InstallTestPrinter(PackageDriverSetup());
    const HANDLE printer = testing_support::OpenTestPrinter(kCvauiPrinterName, PRINTER_ALL_ACCESS);
    WriteDword(printer, u"iPagesInDoc", 6);
    WriteText(printer, u"DocumentName", u"Badges");
    ClosePrinter(printer);
    DriverDevmode devmode = CardDevmode({kBaltrem, kBothSides});
    devmode.dm.dmDuplex = DMDUP_VERTICAL;

    const HDC hdc = CreateDCW(u"WINSPOOL", kCvauiPrinterName, nullptr, &devmode.dm);
    ASSERT_NE(hdc, nullptr);
    const DOCINFOW document{static_cast<int>(sizeof(DOCINFOW)), kDocument, nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(hdc, &document), 0);
    for (int page = 1; page <= 6; ++page) {
        ASSERT_GT(StartPage(hdc), 0);
        EXPECT_TRUE(Rectangle(hdc, 100, 100, 400, 300));
        EXPECT_TRUE(SendPassThrough(hdc, Marker((page + 1) / 2, page)));
        ASSERT_GT(EndPage(hdc), 0);
    }
    ASSERT_GT(EndDoc(hdc), 0);
    DeleteDC(hdc);

    const std::vector<SpooledJob> jobs = testing_support::SpooledJobs(kCvauiPrinterName);
    ASSERT_EQ(jobs.size(), 4u);
    EXPECT_EQ(jobs[0].document, kDocument);
    EXPECT_EQ(MarkersIn(jobs[0].contents), std::vector<std::string>{});
    for (int card = 1; card <= 3; ++card) {
        SCOPED_TRACE(card);
        EXPECT_EQ(jobs[card].document,
                  u"Badges : " + platform::Utf8ToUtf16(std::to_string(card)) + u"/3");
        EXPECT_EQ(MarkersIn(jobs[card].contents),
                  (std::vector<std::string>{Marker(card, 2 * card - 1), Marker(card, 2 * card)}));
    }
}

DWORD NextJobId() {
    HKEY print = nullptr;
    DWORD next = 1, size = sizeof(next);
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SYSTEM\\CurrentControlSet\\Control\\Print", 0, KEY_READ,
                      &print) == ERROR_SUCCESS) {
        RegQueryValueExW(print, u"NextJobId", nullptr, nullptr, reinterpret_cast<LPBYTE>(&next),
                         &size);
        RegCloseKey(print);
    }
    return next;
}

// Whether a descriptor of this process refers to the file (also after its deletion).
bool HoldsOpen(const std::filesystem::path& file) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (target.starts_with(file.string()))
            return true;
    }
    return false;
}

TEST(DocumentSplitFailure, AFailingAddJobLeavesNoCardJobAndNoOpenFile) {
    platform::UseVirtualClock({2024, 5, 3, 1, 9, 0, 0, 0});
    FakeDriverPrinter printer(CvauiOverFakeDriverSetup());
    Announce(printer, 3, u"Badges");
    const DWORD applicationJob = NextJobId();
    const auto firstCardFile = platform::spooler::SpoolFileHostPath(applicationJob + 1).value();
    // The second card job's spool file cannot be made: a directory takes its place.
    std::filesystem::create_directories(
        platform::spooler::SpoolFileHostPath(applicationJob + 2).value());

    const DriverDevmode devmode = CardDevmode({kBaltrem});
    const HDC hdc = CreateDCW(u"WINSPOOL", kCvauiPrinterName, nullptr, &devmode.dm);
    ASSERT_NE(hdc, nullptr);
    const DOCINFOW document{static_cast<int>(sizeof(DOCINFOW)), kDocument, nullptr, nullptr, 0};
    ASSERT_EQ(StartDocW(hdc, &document), static_cast<int>(applicationJob));
    ASSERT_GT(StartPage(hdc), 0);
    ASSERT_GT(EndPage(hdc), 0);
    EXPECT_FALSE(HoldsOpen(firstCardFile));
    EXPECT_FALSE(std::filesystem::exists(firstCardFile));
    EXPECT_EQ(printer.Jobs().size(), 1u) << "only the application's job";
    for (int page = 2; page <= 3; ++page) {
        ASSERT_GT(StartPage(hdc), 0);
        ASSERT_GT(EndPage(hdc), 0);
    }
    ASSERT_GT(EndDoc(hdc), 0);
    DeleteDC(hdc);

    const std::vector<SpooledJob> jobs = printer.Jobs();
    EXPECT_EQ(jobs.size(), 1u);
    ExpectApplicationJob(jobs, "page 1\npage 2\npage 3\n");
    EXPECT_TRUE(printer.JournalOf({"OutputToFile"}).empty());
}

// The split belongs to its DC: another DC made, used and deleted in the middle of the document
// leaves it alone; the document's own abort, or the deletion of its DC, drops its card jobs and
// leaves no spool file open.
enum class Interruption { SecondDc, AbortDoc, DeleteDc };

struct Lifetime {
    const char* name;
    Interruption interruption;
    std::vector<std::string> jobsAfterTheFirst;  // as Describe gives them
};

void PrintTo(const Lifetime& lifetime, std::ostream* out) {
    *out << lifetime.name;
}

class DocumentSplitLifetime : public ::testing::TestWithParam<Lifetime> {
protected:
    void SetUp() override { platform::UseVirtualClock({2024, 5, 3, 1, 9, 0, 0, 0}); }
};

bool PrintPage(HDC hdc) {
    return StartPage(hdc) > 0 && EndPage(hdc) > 0;
}

TEST_P(DocumentSplitLifetime, TheSplitEndsOnlyWithItsOwnDocument) {
    const Lifetime& c = GetParam();
    FakeDriverPrinter printer(CvauiOverFakeDriverSetup());
    Announce(printer, 3, u"Badges");
    const DriverDevmode devmode = CardDevmode({kBaltrem});
    const HDC hdc = CreateDCW(u"WINSPOOL", kCvauiPrinterName, nullptr, &devmode.dm);
    const DOCINFOW document{static_cast<int>(sizeof(DOCINFOW)), kDocument, nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(hdc, &document), 0);
    ASSERT_TRUE(PrintPage(hdc));
    if (c.interruption == Interruption::SecondDc) {
        const HDC second = CreateDCW(u"WINSPOOL", kCvauiPrinterName, nullptr, &devmode.dm);
        const DOCINFOW other{static_cast<int>(sizeof(DOCINFOW)), u"Other", nullptr, nullptr, 0};
        ASSERT_TRUE(StartDocW(second, &other) > 0 && PrintPage(second) && EndDoc(second) > 0);
        DeleteDC(second);
    }
    ASSERT_TRUE(PrintPage(hdc));
    if (c.interruption == Interruption::AbortDoc)
        AbortDoc(hdc);
    if (c.interruption == Interruption::SecondDc) {
        ASSERT_TRUE(PrintPage(hdc) && EndDoc(hdc) > 0);
    }
    DeleteDC(hdc);

    EXPECT_EQ(Describe(printer.Jobs()), c.jobsAfterTheFirst);
    EXPECT_FALSE(HoldsOpen(platform::spooler::SpoolFileHostPath(1).value().parent_path()));
}

const Lifetime kLifetimes[] = {
    {"ASecondDcInTheMiddle",
     Interruption::SecondDc,
     {"Badges : 1/3 | RAW | 1 | page 1\n", "Badges : 2/3 | RAW | 1 | page 2\n",
      "Badges : 3/3 | RAW | 1 | page 3\n", "Other | RAW | 1 | page 1\n"}},
    {"AbortDoc", Interruption::AbortDoc, {}},
    {"DeleteDcWithoutEndDoc", Interruption::DeleteDc, {}},
};

INSTANTIATE_TEST_SUITE_P(Interruptions, DocumentSplitLifetime, ::testing::ValuesIn(kLifetimes),
                         [](const auto& lifetime) { return std::string(lifetime.param.name); });

// Spool files this process holds open.
int OpenSpoolFiles() {
    const std::string directory =
        platform::spooler::SpoolFileHostPath(1).value().parent_path().string();
    int count = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        count += target.starts_with(directory) ? 1 : 0;
    }
    return count;
}

// A card's spool file is open only while its pages go into it: printing 40 cards holds the
// application's job and at most one card file open at a time.
TEST(DocumentSplitFiles, AtMostOneCardFileIsOpenAtATime) {
    platform::UseVirtualClock({2024, 5, 3, 1, 9, 0, 0, 0});
    constexpr int kCards = 40;
    FakeDriverPrinter printer(CvauiOverFakeDriverSetup());
    Announce(printer, kCards, u"Badges");
    const DriverDevmode devmode = CardDevmode({kBaltrem});
    const HDC hdc = CreateDCW(u"WINSPOOL", kCvauiPrinterName, nullptr, &devmode.dm);
    const DOCINFOW document{static_cast<int>(sizeof(DOCINFOW)), kDocument, nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(hdc, &document), 0);
    int mostOpen = 0;
    for (int card = 1; card <= kCards; ++card) {
        ASSERT_GT(StartPage(hdc), 0);
        mostOpen = std::max(mostOpen, OpenSpoolFiles());
        ASSERT_GT(EndPage(hdc), 0);
        mostOpen = std::max(mostOpen, OpenSpoolFiles());
    }
    ASSERT_GT(EndDoc(hdc), 0);
    DeleteDC(hdc);
    EXPECT_LE(mostOpen, 2) << "the application's job and one card";
    const std::vector<SpooledJob> jobs = printer.Jobs();
    EXPECT_EQ(OpenSpoolFiles(), 0);
    ASSERT_EQ(jobs.size(), kCards + 1u);
    EXPECT_EQ(jobs[kCards].contents, "page 40\n");
}

// Prints in a child process that acts as another user; 0 when every call succeeded.
int PrintAsOtherUser(const DriverDevmode& devmode, int pages) {
    return testing_support::RunAsOtherUser([&] {
        const bool printed = Print(devmode, pages);
        const bool idle = platform::spooler::WaitForSpoolerIdle(kCvauiPrinterName, 60000);
        return printed && idle ? 0 : 1;
    });
}

TEST(DocumentSplitAccess, AUserWhoDoesNotAdministerThePrinterGetsTheSplit) {
    if (getuid() != 0)
        GTEST_SKIP() << "acting as another user needs root";
    platform::UseVirtualClock({2024, 5, 3, 1, 9, 0, 0, 0});
    FakeDriverPrinter printer(CvauiOverFakeDriverSetup());
    Announce(printer, 2, u"Badges");
    std::vector<SpooledJob> jobs;
    {
        testing_support::SpoolerService service;  // the user cannot see the spool folder
        EXPECT_EQ(PrintAsOtherUser(CardDevmode({kBaltrem}), 2), 0);
        jobs = printer.Jobs();
    }

    EXPECT_EQ(Describe(jobs), (std::vector<std::string>{"Badges : 1/2 | RAW | 1 | page 1\n",
                                                        "Badges : 2/2 | RAW | 1 | page 2\n"}));
    ExpectApplicationJob(jobs, "");
}

}  // namespace
