// The driver's escapes through ExtEscape on printer DCs of the installed library: every standard
// and private escape, and every single-setting sub-command with its clamped and refused values.
// Fields are read back at their offsets in the DEVMODE that escape 15000 copies out.
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <platform_test_controls.h>

#include "card_page.h"
#include "devmode_bytes.h"
#include "installed_cvau.h"
#include "other_user.h"
#include "printer_values.h"
#include "spooled_jobs.h"
#include "spooler_service.h"
#include "test_printer.h"

namespace {

constexpr int kGetDevmode = 15000;
constexpr int kSetDevmode = 15001;
constexpr int kDevmodeSize = 15002;
constexpr int kPrinterName = 15003;
constexpr int kGetSetting = 65537;
constexpr int kSetSetting = 65538;
constexpr int kOutputToFile = 0x7FFD0000;
constexpr int kRawData = 0x7FFF0000;
constexpr int kRefused = -1;
constexpr size_t kDevmodeBytes = 3532;

using Bytes = std::vector<BYTE>;

// The offset of a field of the private part, from the DEVMODE's start.
constexpr size_t Private(size_t offset) {
    return kPrivateStart + offset;
}

// Public fields.
constexpr size_t kPaperSize = 78;
constexpr size_t kCopies = 86;
constexpr size_t kDuplex = 94;

Bytes Words(const std::vector<LONG>& words) {
    Bytes bytes(words.size() * sizeof(LONG));
    std::memcpy(bytes.data(), words.data(), bytes.size());
    return bytes;
}

struct Answer {
    int result;
    DWORD error;
    Bytes output;
};

Answer Escape(HDC hdc, int escape, const Bytes& input, size_t outputSize = 0) {
    Answer answer{0, 0, Bytes(outputSize, 0xCC)};
    SetLastError(ERROR_SUCCESS);
    answer.result = ExtEscape(hdc, escape, static_cast<int>(input.size()),
                              reinterpret_cast<LPCSTR>(input.data()), static_cast<int>(outputSize),
                              reinterpret_cast<LPSTR>(answer.output.data()));
    answer.error = GetLastError();
    return answer;
}

class EscapeTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseTestClock();
        InstallCardPrinter(kCardPrinter, kBaltremDriver, u"C:\\card-job.prn",
                           PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS);
    }

    HDC NewDc(const DriverDevmode& devmode = CardDevmode(kBaltremDriver, kCardPrinter)) {
        const HDC hdc = CreateDCW(u"WINSPOOL", kCardPrinter, nullptr, &devmode.dm);
        EXPECT_NE(hdc, nullptr);
        return hdc;
    }

    static Bytes DevmodeOf(HDC hdc) { return Escape(hdc, kGetDevmode, {}, kDevmodeBytes).output; }
    static int Set(HDC hdc, const std::vector<LONG>& request) {
        return Escape(hdc, kSetSetting, Words(request)).result;
    }
};

// QUERYESCSUPPORT looks at 16 bits: the private numbers above them are not reported.
TEST_F(EscapeTest, QueryEscapeSupportReportsTheSupportedEscapes) {
    const HDC hdc = NewDc();
    struct Case {
        Bytes asked;
        int result;
    };
    const Case cases[] = {
        {Words({SETCOPYCOUNT}), 0x7FFF},
        {Words({QUERYESCSUPPORT}), 1},
        {Words({PASSTHROUGH}), 1},
        {Words({GETTECHNOLOGY}), 1},
        {Words({42}), 1},
        {Words({9001}), 1},
        {Words({15000}), 1},
        {Words({15003}), 1},
        {Words({kGetSetting}), 0},
        {Words({kOutputToFile}), 0},
        {Words({kRawData}), 0},
        {Words({21}), 0},
        {Bytes{0x11, 0x00}, 0x7FFF},
        {Words({0x10000 + PASSTHROUGH}), 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Escape(hdc, QUERYESCSUPPORT, c.asked).result, c.result)
            << ReadUnsigned(c.asked.data(), 0, 2);
    }
    const Answer tooShort = Escape(hdc, QUERYESCSUPPORT, Bytes{0x11});
    EXPECT_EQ(tooShort.result, 0);
    EXPECT_EQ(tooShort.error, static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    DeleteDC(hdc);
}

// The escapes other than the single settings, with what each answers and leaves behind.
TEST_F(EscapeTest, StandardAndDevmodeEscapes) {
    const HDC hdc = NewDc();
    const PDEV* pdev = PdevOf(hdc);
    struct Case {
        const char* name;
        int escape;
        Bytes input;
        size_t outputSize;
        int result;
        DWORD error;
        std::optional<LONG> copyCount;  // the PDEV's afterwards
    };
    const Case cases[] = {
        {"copies 0 are 1", SETCOPYCOUNT, Words({0}), 4, 1, ERROR_SUCCESS, 1},
        {"copies 100,000 are 32,767", SETCOPYCOUNT, Words({100000}), 4, 1, ERROR_SUCCESS, 32767},
        {"copies 5", SETCOPYCOUNT, Words({5}), 0, 1, ERROR_SUCCESS, 5},
        {"no copy count", SETCOPYCOUNT, {}, 0, kRefused, ERROR_INVALID_PARAMETER, 5},
        {"a negative copy count", SETCOPYCOUNT, Words({-3}), 0, kRefused, ERROR_INVALID_PARAMETER,
         5},
        {"technology", GETTECHNOLOGY, {}, 4, 1, ERROR_SUCCESS, {}},
        {"technology without room", GETTECHNOLOGY, {}, 3, 0, ERROR_INVALID_PARAMETER, {}},
        {"escape 42 does nothing", 42, {}, 0, 0, ERROR_SUCCESS, {}},
        {"escape 9001 does nothing", 9001, {}, 0, 0, ERROR_SUCCESS, {}},
        {"an unknown escape", 4711, Words({1}), 4, 0, ERROR_SUCCESS, {}},
        {"the DEVMODE", kGetDevmode, {}, kDevmodeBytes, 1, ERROR_SUCCESS, {}},
        {"the DEVMODE without room",
         kGetDevmode,
         {},
         kDevmodeBytes - 1,
         0,
         ERROR_INVALID_PARAMETER,
         {}},
        {"the DEVMODE's size", kDevmodeSize, {}, 0, 3532, ERROR_SUCCESS, {}},
        {"a file handle without input", kOutputToFile, {}, 0, 0, ERROR_INVALID_PARAMETER, {}},
        {"an unknown file handle", kOutputToFile, Words({0x4711}), 0, 0, ERROR_INVALID_HANDLE, {}},
        {"the spooler again", kOutputToFile, Words({0}), 0, 1, ERROR_SUCCESS, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer answer = Escape(hdc, c.escape, c.input, c.outputSize);
        EXPECT_EQ(answer.result, c.result);
        EXPECT_EQ(answer.error, c.error);
        if (c.copyCount) {
            EXPECT_EQ(pdev->CopyCount, *c.copyCount);
            if (c.outputSize == 4) {
                EXPECT_EQ(ReadSigned(answer.output.data(), 0, 4), *c.copyCount);
            }
        }
    }
    EXPECT_EQ(Escape(hdc, GETTECHNOLOGY, {}, 4).output, (Bytes{'P', 'C', 'L', 0}));
    const Bytes devmode = DevmodeOf(hdc);
    EXPECT_EQ(0, std::memcmp(devmode.data(), &pdev->Devmode, kDevmodeBytes));
    DeleteDC(hdc);
}

// Every escape but QUERYESCSUPPORT and GETTECHNOLOGY needs the driver's PDEV behind the surface.
TEST_F(EscapeTest, EscapesOnASurfaceWithoutThePdevFail) {
    const InstalledCvau cvau;
    const auto escape = cvau.Hook<PFN_DrvEscape>(INDEX_DrvEscape);
    SURFOBJ stranger{};
    BYTE output[4] = {};
    WORD asked = SETCOPYCOUNT;
    EXPECT_EQ(escape(&stranger, QUERYESCSUPPORT, 2, &asked, 0, nullptr), 0x7FFFu);
    EXPECT_EQ(escape(&stranger, GETTECHNOLOGY, 0, nullptr, 4, output), 1u);
    for (ULONG number : {SETCOPYCOUNT, PASSTHROUGH, 42, 15002, 65537, 0x7FFD0000}) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(escape(&stranger, number, 0, nullptr, 4, output), 0u) << number;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
}

// 15003 answers the name's size in bytes while the output cannot hold it, then the name.
TEST_F(EscapeTest, PrinterNameEscapeAnswersTheSizeThenTheName) {
    const HDC hdc = NewDc();
    const std::u16string name = kCardPrinter;
    const size_t bytes = (name.size() + 1) * sizeof(WCHAR);
    for (size_t outputSize : {size_t{0}, bytes - 1}) {
        const Answer sized = Escape(hdc, kPrinterName, {}, outputSize);
        EXPECT_EQ(sized.result, static_cast<int>(bytes));
        EXPECT_EQ(sized.error, static_cast<DWORD>(ERROR_MORE_DATA));
    }
    const Answer named = Escape(hdc, kPrinterName, {}, 200);
    EXPECT_EQ(named.result, 0);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(named.output.data())), name);
    DeleteDC(hdc);
}

// 15001 takes only this driver's DEVMODE, brought into range like a merged one; the model stays
// the PDEV's.
TEST_F(EscapeTest, SetDevmodeTakesOnlyThisDriversDevmode) {
    const HDC hdc = NewDc();
    const Bytes before = DevmodeOf(hdc);
    Bytes replacement = before;
    WriteValue(replacement.data(), Private(1190), 2, 2);      // sharpness
    WriteValue(replacement.data(), Private(612), 2, 9);       // front colour format
    WriteValue(replacement.data(), Private(244), 2, 57);      // model: a Tarvo
    WriteValue(replacement.data(), Private(3004 + 4), 2, 1);  // colour adjustment: illuminant
    struct Case {
        const char* name;
        size_t offset;
        size_t width;
        int64_t value;
        size_t size;
        int result;
    };
    const Case refused[] = {
        {"a DEVMODE of 3316 private bytes", 70, 2, 3316, kDevmodeBytes, 0},
        {"a public part of 212 bytes", 68, 2, 212, kDevmodeBytes, 0},
        {"another signature", Private(0), 4, 0x12345678, kDevmodeBytes, 0},
        {"a short input", 0, 0, 0, kDevmodeBytes - 1, 0},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        Bytes input = replacement;
        WriteValue(input.data(), c.offset, c.width, c.value);
        input.resize(c.size);
        const Answer answer = Escape(hdc, kSetDevmode, input);
        EXPECT_EQ(answer.result, c.result);
        EXPECT_EQ(answer.error, static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        EXPECT_EQ(DevmodeOf(hdc), before);
    }
    EXPECT_EQ(Escape(hdc, kSetDevmode, replacement).result, 1);
    const Bytes after = DevmodeOf(hdc);
    EXPECT_EQ(ReadSigned(after.data(), Private(1190), 2), 2);
    EXPECT_EQ(ReadSigned(after.data(), Private(612), 2), 2) << "outside 0-2 means K only";
    EXPECT_EQ(ReadSigned(after.data(), Private(244), 2), 7) << "the PDEV's model";
    EXPECT_EQ(PdevOf(hdc)->HalftoneInfo->colorAdjustment.caIlluminantIndex, 1);
    DeleteDC(hdc);
}

// Raw data goes to the job unchanged; a count beyond the input writes nothing.
TEST_F(EscapeTest, PassThroughChecksItsCountAndWritesTheBytes) {
    const HDC hdc = NewDc();
    const DOCINFOW document{sizeof(DOCINFOW), u"Raw", nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(hdc, &document), 0);
    const Bytes data{5, 0, 'H', 'E', 'L', 'L', 'O'};
    EXPECT_EQ(Escape(hdc, PASSTHROUGH, data).result, 5);
    EXPECT_EQ(Escape(hdc, kRawData, Bytes{2, 0, '!', '?'}).result, 2);
    for (const Bytes& input : {Bytes{6, 0, 'H', 'E', 'L', 'L', 'O'}, Bytes{1}}) {
        const Answer answer = Escape(hdc, PASSTHROUGH, input);
        EXPECT_EQ(answer.result, kRefused);
        EXPECT_EQ(answer.error, static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    ASSERT_GT(EndDoc(hdc), 0);
    DeleteDC(hdc);
    const auto jobs = testing_support::SpooledJobs(kCardPrinter);
    ASSERT_FALSE(jobs.empty());
    EXPECT_EQ(jobs.back().contents, "HELLO!?");
}

// A file of this process open for writing takes the output at once; one open only for reading
// is refused.
TEST_F(EscapeTest, OutputGoesToAWritableFileOfThisProcess) {
    CreateDirectoryW(u"C:\\", nullptr);
    const HANDLE readOnly = CreateFileW(u"C:\\read.prn", GENERIC_READ, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    const HANDLE file = CreateFileW(u"C:\\card.prn", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const HDC hdc = NewDc();
    const DOCINFOW document{sizeof(DOCINFOW), u"Card", nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(hdc, &document), 0);
    const auto value = [](HANDLE handle) {
        return static_cast<LONG>(reinterpret_cast<ULONG_PTR>(handle));
    };
    EXPECT_EQ(Escape(hdc, kOutputToFile, Words({value(readOnly)})).error,
              static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(Escape(hdc, PASSTHROUGH, Bytes{3, 0, 'o', 'n', 'e'}).result, 3);
    EXPECT_EQ(Escape(hdc, kOutputToFile, Words({value(file)})).result, 1);
    EXPECT_EQ(Escape(hdc, PASSTHROUGH, Bytes{3, 0, 't', 'w', 'o'}).result, 3);
    EXPECT_EQ(Escape(hdc, kOutputToFile, Words({0})).result, 1);
    EXPECT_EQ(Escape(hdc, PASSTHROUGH, Bytes{5, 0, 't', 'h', 'r', 'e', 'e'}).result, 5);
    ASSERT_GT(EndDoc(hdc), 0);
    DeleteDC(hdc);

    char written[16] = {};
    DWORD read = 0;
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    ASSERT_TRUE(ReadFile(file, written, sizeof(written), &read, nullptr));
    EXPECT_EQ(std::string(written, read), "onetwo") << "bytes gathered before go with the file";
    EXPECT_EQ(testing_support::SpooledJobs(kCardPrinter).back().contents, "three");
    CloseHandle(file);
    CloseHandle(readOnly);
}

struct SetCase {
    const char* name;
    std::vector<LONG> request;  // the sub-command and its words
    int result;
    // A field afterwards: its offset from the DEVMODE's start, width and value (a refused set
    // leaves the default).
    size_t offset;
    size_t width;
    int64_t value;
};

// Model 7 ("Corvanta Baltrem (V2)") defaults: duplex mode 0, one copy, paper 261, front colour
// format 1, back 2, sides landscape, colour match 1, print speed 1, powers 50, patch position 6.
const SetCase kSetCases[] = {
    {"duplex both sides", {0, 1}, 1, Private(588), 2, 1},
    {"both sides are dmDuplex 2", {0, 1}, 1, kDuplex, 2, 2},
    {"back only is dmDuplex 1", {0, 2}, 1, kDuplex, 2, 1},
    {"duplex 3 refused", {0, 3}, kRefused, Private(588), 2, 0},
    {"duplex -1 refused", {0, -1}, kRefused, Private(588), 2, 0},
    {"copies above 32,767 clamped", {1, 100000}, 1, kCopies, 2, 32767},
    {"copies 0 refused", {1, 0}, kRefused, kCopies, 2, 1},
    {"negative copies refused", {1, -5}, kRefused, kCopies, 2, 1},
    {"paper", {2, 258}, 1, kPaperSize, 2, 258},
    {"paper beyond 16 bits refused", {2, 0x10000 + 258}, kRefused, kPaperSize, 2, 261},
    {"negative paper refused", {2, -1}, kRefused, kPaperSize, 2, 261},
    {"front colour format clamped to 2", {3, 0, 7}, 1, Private(612), 2, 2},
    {"back colour format", {3, 1, 0}, 1, Private(898), 2, 0},
    {"negative colour format refused", {3, 0, -1}, kRefused, Private(612), 2, 1},
    {"side 2 refused", {3, 2, 0}, kRefused, Private(612), 2, 1},
    {"side -1 refused", {3, -1, 0}, kRefused, Private(612), 2, 1},
    {"back overcoat clamped to 1", {4, 1, 5}, 1, Private(900), 4, 1},
    {"front rotation clamped to 1", {5, 0, 9}, 1, Private(628), 4, 1},
    {"front portrait", {6, 0, 1}, 1, Private(632), 2, 1},
    {"side orientation 3 refused", {6, 0, 3}, kRefused, Private(632), 2, 2},
    {"side orientation 0 refused", {6, 1, 0}, kRefused, Private(916), 2, 2},
    {"sharpness -2", {7, -2}, 1, Private(1190), 2, -2},
    {"sharpness 3 refused", {7, 3}, kRefused, Private(1190), 2, 0},
    {"colour match 8", {8, 8}, 1, Private(1180), 2, 8},
    {"colour match 9 refused", {8, 9}, kRefused, Private(1180), 2, 1},
    {"colour match -1 refused", {8, -1}, kRefused, Private(1180), 2, 1},
    {"print speed 2", {9, 2}, 1, Private(1188), 2, 2},
    {"print speed 3 refused", {9, 3}, kRefused, Private(1188), 2, 1},
    {"colour power 100", {10, 100}, 1, Private(1220), 2, 100},
    {"resin power 101 refused", {11, 101}, kRefused, Private(1222), 2, 50},
    {"overcoat power 0", {12, 0}, 1, Private(1224), 2, 0},
    {"front user hole at x 900", {13, 0, 1, 0, 900, 500, 10, 20}, 1, Private(684), 4, 900},
    {"its width cut at the card's edge", {13, 0, 1, 0, 900, 500, 10, 20}, 1, Private(688), 4, 116},
    {"its hole type user-defined", {13, 0, 1, 0, 900, 500, 10, 20}, 1, Private(648), 2, 5},
    {"a hole beyond the card is at its edge",
     {13, 0, 1, 1, 2000, 50, 700, 9},
     1,
     Private(700),
     4,
     1016},
    {"with no width left", {13, 0, 1, 1, 2000, 50, 700, 9}, 1, Private(704), 4, 0},
    {"and no height left", {13, 0, 1, 1, 2000, 50, 700, 9}, 1, Private(712), 4, 0},
    {"back overcoat area 1", {13, 1, 0, 1, 10, 20, 30, 40}, 1, Private(936 + 16 + 12), 4, 40},
    {"turns the back's areas on", {13, 1, 0, 1, 10, 20, 30, 40}, 1, Private(930), 2, 1},
    {"an empty area leaves them off", {13, 1, 0, 0, 0, 0, 0, 0}, 1, Private(930), 2, 0},
    {"overcoat kind 2 refused", {13, 0, 2, 0, 1, 1, 1, 1}, kRefused, Private(648), 2, 0},
    {"overcoat index 2 refused", {13, 0, 0, 2, 1, 1, 1, 1}, kRefused, Private(646), 2, 0},
    {"a negative x refused", {13, 0, 0, 0, -1, 1, 1, 1}, kRefused, Private(646), 2, 0},
    {"front resin area 9", {14, 0, 9, 10, 20, 30, 40}, 1, Private(716 + 9 * 16 + 8), 4, 30},
    {"resin area 10 refused", {14, 0, 10, 10, 20, 30, 40}, kRefused, Private(716), 4, 0},
    {"watermark key 3 on", {15, 0, 3}, 1, Private(620), 4, 1},
    {"kept as key 2", {15, 0, 3}, 1, Private(878), 2, 2},
    {"watermark 0 is off", {15, 0, 0}, 1, Private(620), 4, 0},
    {"watermark key 11 refused", {15, 0, 11}, kRefused, Private(878), 2, 0},
    {"watermark map keeps 24 bits", {16, 1, 0x7F123456}, 1, Private(1168), 4, 0x123456},
    {"watermark rotation clamped to 3", {17, 0, 5}, 1, Private(888), 2, 3},
    {"custom key off clamped to 1", {18, 0, 2}, 1, Private(882), 2, 1},
    {"watermark with laminate", {19, 1, 1}, 1, Private(1164), 2, 1},
    {"patch position 24", {20, 24}, 1, Private(892), 4, 0x800000},
    {"turns the patch on", {20, 24}, 1, Private(624), 4, 1},
    {"patch 0 turns it off", {20, 0}, 1, Private(624), 4, 0},
    {"with the bit shifted modulo 32", {20, 0}, 1, Private(892), 4, 0x80000000},
    {"patch position 25 refused", {20, 25}, kRefused, Private(892), 4, 0x20},
    {"patch position -1 refused", {20, -1}, kRefused, Private(892), 4, 0x20},
    {"colour hole clamped to 1", {21, 4}, 1, Private(890), 2, 1},
    {"erase before print", {22, 7}, 1, Private(1232), 4, 1},
    {"erase area width cut at the edge", {23, 100, 2000, 600, 100}, 1, Private(1240), 4, 916},
    {"erase area height cut at the edge", {23, 100, 2000, 600, 100}, 1, Private(1248), 4, 42},
    {"erase start power 100", {24, 100}, 1, Private(1252), 2, 100},
    {"erase end power 101 refused", {25, 101}, kRefused, Private(1254), 2, 50},
    {"write power -1 refused", {26, -1}, kRefused, Private(1256), 2, 50},
    {"hand feed", {29, 3}, 1, Private(596), 4, 1},
    {"flags bit 0 is Bend Solution", {31, 1}, 1, Private(3084), 4, 1},
    {"flags bit 1 is encode only", {31, 2}, 1, Private(1260), 4, 1},
    {"correction area 4 of the back", {32, 1, 4, 8, 1, 2, 3, 4}, 1, Private(3196 + 80), 2, 8},
    {"its rectangle", {32, 1, 4, 8, 1, 2, 3, 4}, 1, Private(3196 + 80 + 16), 4, 4},
    {"correction area 5 refused", {32, 1, 5, 8, 1, 2, 3, 4}, kRefused, Private(3196), 2, 2},
    {"correction choice 9 refused", {32, 0, 0, 9, 1, 2, 3, 4}, kRefused, Private(3092), 2, 2},
    {"magnetic start clamped to 80,000", {33, 100000}, 1, Private(3060), 4, 80000},
    {"negative magnetic start refused", {33, -1}, kRefused, Private(3060), 4, 0},
    {"an unknown sub-command", {34, 1}, kRefused, Private(588), 2, 0},
};

TEST_F(EscapeTest, SetSettingClampsAndRefusesAsEachSubCommandSays) {
    for (const SetCase& c : kSetCases) {
        SCOPED_TRACE(c.name);
        const HDC hdc = NewDc();
        const Bytes before = DevmodeOf(hdc);
        EXPECT_EQ(Set(hdc, c.request), c.result);
        const Bytes after = DevmodeOf(hdc);
        const uint64_t widthMask = (uint64_t{1} << (8 * c.width)) - 1;
        EXPECT_EQ(ReadUnsigned(after.data(), c.offset, c.width),
                  static_cast<uint64_t>(c.value) & widthMask);
        if (c.result == kRefused) {
            EXPECT_EQ(after, before) << "a refused set changes nothing";
        }
        DeleteDC(hdc);
    }
}

struct GetCase {
    const char* name;
    std::vector<std::vector<LONG>> sets;  // requests set first
    std::vector<LONG> request;
    size_t answerBytes;
    int result;
    Bytes answer;  // the answer's bytes (nothing for a refused get)
};

const GetCase kGetCases[] = {
    {"duplex mode", {{0, 2}}, {0}, 4, 1, Words({2})},
    {"copies", {{1, 7}}, {1}, 4, 1, Words({7})},
    {"back colour format", {}, {3, 1}, 4, 1, Words({2})},
    {"side 2 refused", {}, {3, 2}, 4, kRefused, {}},
    {"sharpness keeps its sign", {{7, -2}}, {7}, 4, 1, Words({-2})},
    {"colour match mode", {}, {8}, 4, 1, Words({1})},
    {"a user hole", {{13, 0, 1, 1, 5, 6, 7, 8}}, {13, 0, 1, 1}, 16, 1, Words({5, 6, 7, 8})},
    {"areas while off read zero", {}, {13, 0, 0, 0}, 16, 1, Words({0, 0, 0, 0})},
    {"overcoat kind 2 refused", {}, {13, 0, 2, 0}, 16, kRefused, {}},
    {"a resin area", {{14, 1, 3, 1, 2, 3, 4}}, {14, 1, 3}, 16, 1, Words({1, 2, 3, 4})},
    {"the watermark key number", {{15, 0, 4}}, {15, 0}, 4, 1, Words({4})},
    {"no watermark without overcoat", {{15, 1, 4}}, {15, 1}, 4, 1, Words({0})},
    {"the watermark map", {}, {16, 0}, 4, 1, Words({0xFFFFFF})},
    {"the default patch position", {{20, 6}}, {20}, 4, 1, Words({6})},
    {"the patch off", {{20, 0}}, {20}, 4, 1, Words({0})},
    {"the erase area", {{23, 1, 2, 3, 4}}, {23}, 16, 1, Words({1, 2, 3, 4})},
    {"flags", {{31, 3}}, {31}, 4, 1, Words({3})},
    {"flags written whole", {{31, 2}}, {31}, 4, 1, Words({2})},
    {"a correction area", {{32, 0, 2, 5, 1, 2, 3, 4}}, {32, 0, 2}, 20, 1, Bytes{5, 0, 0, 0, 1, 0, 0,
                                                                                0, 2, 0, 0, 0, 3, 0,
                                                                                0, 0, 4, 0, 0, 0}},
    {"the magnetic start position", {}, {33}, 4, 1, Words({0})},
    {"an unknown sub-command", {}, {34}, 4, kRefused, {}},
};

TEST_F(EscapeTest, GetSettingAnswersTheStoredValues) {
    for (const GetCase& c : kGetCases) {
        SCOPED_TRACE(c.name);
        const HDC hdc = NewDc();
        for (const std::vector<LONG>& set : c.sets)
            ASSERT_EQ(Set(hdc, set), 1);
        const Answer answer = Escape(hdc, kGetSetting, Words(c.request), c.answerBytes);
        EXPECT_EQ(answer.result, c.result);
        if (c.result == 1) {
            EXPECT_EQ(answer.output, c.answer);
        }
        DeleteDC(hdc);
    }
}

// A request shorter than the words its sub-command reads, or an answer without room, fails
// before anything is read or written.
TEST_F(EscapeTest, ShortRequestsAndAnswersFail) {
    const HDC hdc = NewDc();
    const Bytes before = DevmodeOf(hdc);
    struct Case {
        const char* name;
        int escape;
        Bytes request;
        size_t outputSize;
    };
    const Case cases[] = {
        {"no sub-command", kSetSetting, Bytes{0, 0}, 0},
        {"a user hole without its height", kSetSetting, Words({13, 0, 1, 0, 900, 500, 10}), 0},
        {"a colour adjustment of 20 bytes", kSetSetting, Words({30, 24, 0, 10000, 10000, 10000}),
         0},
        {"a side without its value", kSetSetting, Words({3, 0}), 0},
        {"a get of a side without the side", kGetSetting, Words({3}), 4},
        {"a rectangle into 15 bytes", kGetSetting, Words({23}), 15},
        {"a word into 3 bytes", kGetSetting, Words({0}), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer answer = Escape(hdc, c.escape, c.request, c.outputSize);
        EXPECT_EQ(answer.result, 0);
        EXPECT_EQ(answer.error, static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        if (c.outputSize > 0) {
            EXPECT_EQ(answer.output, Bytes(c.outputSize, 0xCC));
        }
    }
    EXPECT_EQ(DevmodeOf(hdc), before);
    DeleteDC(hdc);
}

// Correction areas of the reverse-transfer family take choices up to 5.
TEST_F(EscapeTest, TarvoCorrectionChoicesEndAtFive) {
    const HDC hdc = NewDc(CardDevmode(kTarvoDriver, kCardPrinter));
    EXPECT_EQ(Set(hdc, {32, 0, 0, 6, 1, 2, 3, 4}), kRefused);
    EXPECT_EQ(Set(hdc, {32, 0, 0, 5, 1, 2, 3, 4}), 1);
    EXPECT_EQ(Set(hdc, {23, 0, 2000, 0, 2000}), 1);
    const Bytes devmode = DevmodeOf(hdc);
    EXPECT_EQ(ReadSigned(devmode.data(), Private(1240), 4), 1036) << "the Tarvo card's width";
    EXPECT_EQ(ReadSigned(devmode.data(), Private(1248), 4), 664);
    DeleteDC(hdc);
}

// The colour adjustment takes the 24 bytes after the sub-command, brought into range; the pages
// after it are halftoned with it.
TEST_F(EscapeTest, ColourAdjustmentIsTakenInRange) {
    const HDC hdc = NewDc();
    COLORADJUSTMENT adjustment{
        sizeof(COLORADJUSTMENT), 0, 2, 20000, 100, 30000, 100, 9000, 50, -20, 200, 0};
    Bytes request = Words({30});
    const auto* bytes = reinterpret_cast<const BYTE*>(&adjustment);
    request.insert(request.end(), bytes, bytes + sizeof(adjustment));
    EXPECT_EQ(Escape(hdc, kSetSetting, request).result, 1);
    const Answer answer = Escape(hdc, kGetSetting, Words({30}), 24);
    EXPECT_EQ(answer.result, 1);
    COLORADJUSTMENT stored;
    std::memcpy(&stored, answer.output.data(), sizeof(stored));
    EXPECT_EQ(stored.caRedGamma, 20000);
    EXPECT_EQ(stored.caGreenGamma, 2500) << "gamma at least 2500";
    EXPECT_EQ(stored.caColorfulness, 100) << "levels at most 100";
    EXPECT_EQ(stored.caBrightness, -20);
    EXPECT_EQ(0, std::memcmp(&PdevOf(hdc)->HalftoneInfo->colorAdjustment, &stored, 24));
    DeleteDC(hdc);
}

// The settings locks: the user's in HKCU, created as 0 when the key exists without it; the
// printer's in its printer data.
TEST_F(EscapeTest, SettingsLocksAreWrittenAndRead) {
    const HDC hdc = NewDc();
    const auto get = [&](LONG subCommand) {
        const Answer answer = Escape(hdc, kGetSetting, Words({subCommand}), 4);
        EXPECT_EQ(answer.result, 1);
        return ReadUnsigned(answer.output.data(), 0, 4);
    };
    const auto userLock = [](bool remove = false) -> std::optional<DWORD> {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Corvanta Ltd.", 0, KEY_ALL_ACCESS, &key) !=
            ERROR_SUCCESS) {
            return std::nullopt;
        }
        DWORD value = 0, size = sizeof(value), type = REG_NONE;
        const bool read =
            RegQueryValueExW(key, u"GUIDISABLE", nullptr, &type, reinterpret_cast<BYTE*>(&value),
                             &size) == ERROR_SUCCESS &&
            type == REG_DWORD;
        if (remove)
            RegDeleteValueW(key, u"GUIDISABLE");
        RegCloseKey(key);
        return read ? std::optional(value) : std::nullopt;
    };
    EXPECT_EQ(get(27), 0u);
    EXPECT_EQ(userLock(), std::nullopt) << "no key, nothing written";
    EXPECT_EQ(Set(hdc, {27, 5}), 1);
    EXPECT_EQ(userLock(), 1u);
    EXPECT_EQ(get(27), 1u);
    userLock(true);
    EXPECT_EQ(userLock(), std::nullopt);
    EXPECT_EQ(get(27), 0u);
    EXPECT_EQ(userLock(), 0u);

    EXPECT_EQ(Set(hdc, {28, 1}), 1);
    EXPECT_EQ(get(28), 1u);
    const HANDLE printer = testing_support::OpenTestPrinter(kCardPrinter);
    EXPECT_EQ(ReadDword(printer, u"GUIDISABLE"), 1u);
    ClosePrinter(printer);
    EXPECT_EQ(Set(hdc, {28, 0}), 1);
    EXPECT_EQ(get(28), 0u);
    DeleteDC(hdc);
}

// A user who does not administer the printer cannot lock it: the set answers -1.
TEST_F(EscapeTest, APrinterLockThatCannotBeWrittenIsRefused) {
    if (getuid() != 0)
        GTEST_SKIP() << "acting as another user needs root";
    {
        testing_support::SpoolerService service;
        EXPECT_EQ(testing_support::RunAsOtherUser([&] {
                      const HDC hdc = NewDc();
                      const Answer answer = Escape(hdc, kSetSetting, Words({28, 1}));
                      DeleteDC(hdc);
                      return answer.result == kRefused && answer.error == ERROR_ACCESS_DENIED ? 0
                                                                                              : 1;
                  }),
                  0);
    }
    const HANDLE printer = testing_support::OpenTestPrinter(kCardPrinter);
    EXPECT_EQ(ReadDword(printer, u"GUIDISABLE"), std::nullopt);
    ClosePrinter(printer);
}

// DrvFontManagement reports the two modes it answers; the driver has no device fonts.
TEST_F(EscapeTest, FontManagementHasNoDeviceFonts) {
    const InstalledCvau cvau;
    const auto manage = cvau.Hook<PFN_DrvFontManagement>(INDEX_DrvFontManagement);
    const HDC hdc = NewDc();
    SURFOBJ* page = const_cast<SURFOBJ*>(platform::gdi::PageSurfaceOf(hdc));
    struct Case {
        ULONG mode;
        std::optional<ULONG> asked;
        ULONG result;
    };
    const Case cases[] = {
        {QUERYESCSUPPORT, QUERYESCSUPPORT, TRUE},
        {QUERYESCSUPPORT, GETEXTENDEDTEXTMETRICS, TRUE},
        {QUERYESCSUPPORT, PASSTHROUGH, FALSE},
        {QUERYESCSUPPORT, std::nullopt, FALSE},
        {GETEXTENDEDTEXTMETRICS, std::nullopt, FALSE},
        {4711, std::nullopt, FALSE},
    };
    for (const Case& c : cases) {
        ULONG asked = c.asked.value_or(0);
        EXPECT_EQ(
            manage(page, nullptr, c.mode, c.asked ? 4 : 0, c.asked ? &asked : nullptr, 0, nullptr),
            c.result)
            << c.mode << " " << asked;
    }
    DeleteDC(hdc);
}

}  // namespace
