// Raw sends to a printer whose graphics library is the recording driver: the pass-through
// escapes each kind of send makes and the bytes its job carries.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <platform_test_controls.h>

#include "devmode_defaults.h"
#include "fake_driver_printer.h"
#include "installed_cvaui.h"
#include "raw_data_job.h"
#include "send_raw_to_printer.h"
#include "test_printer.h"
#include "watermark_files.h"

namespace {

using testing_support::FakeDriverPrinter;
using testing_support::SpooledJob;

constexpr char16_t kDataFile[] = u"C:\\printer-data.prn";

using Bytes = std::vector<uint8_t>;

DriverDevmode DevmodeFor(std::u16string printerName) {
    DriverDevmode devmode{};
    BuildDefaultDevmode(devmode, u"Corvanta Tarvo (V2)");
    std::fill(std::begin(devmode.priv.printerName), std::end(devmode.priv.printerName), 0);
    printerName.copy(devmode.priv.printerName, kPrinterNameChars - 1);
    return devmode;
}

Bytes Pattern(size_t size) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 % 251);
    return bytes;
}

Bytes CommandFrame(const std::string& text) {
    Bytes frame(64, 0x05);
    const std::string rest = "\x01REQ," + text + ",\x1C\x03";
    frame.insert(frame.end(), rest.begin(), rest.end());
    return frame;
}

void PutU32(Bytes& bytes, size_t offset, uint32_t value) {
    for (size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A Tarvo packet header by its offsets, then the payload.
Bytes TarvoPacket(uint32_t command, uint32_t argument, const std::string& payload = "") {
    Bytes packet(64 + payload.size(), 0);
    std::memcpy(packet.data(), "5E1VAN00", 8);
    PutU32(packet, 8, static_cast<uint32_t>(64 + payload.size()));
    PutU32(packet, 12, command);
    PutU32(packet, 16, argument);
    PutU32(packet, 20, 0x00060006);
    std::copy(payload.begin(), payload.end(), packet.begin() + 64);
    return packet;
}

std::vector<std::string> PassThroughs(std::initializer_list<size_t> sizes) {
    std::vector<std::string> lines;
    for (size_t size : sizes)
        lines.push_back("PassThrough " + std::to_string(size));
    return lines;
}

class RawSend : public ::testing::Test {
protected:
    // The printer event of its user-interface library waits on the clock.
    void SetUp() override {
        platform::UseVirtualClock({2024, 5, 3, 1, 9, 0, 0, 0});
        printer_.emplace(CvauiOverFakeDriverSetup());
    }

    std::optional<FakeDriverPrinter> printer_;
    const DriverDevmode devmode_ = DevmodeFor(kCvauiPrinterName);
};

struct SendCase {
    const char* name;
    RawSendKind kind;
    std::string text;  // the command text
    Bytes file;        // written to kDataFile when not empty
    DWORD length;
    Bytes expected;
    std::vector<std::string> escapes;
};

TEST_F(RawSend, EachKindReachesTheJobUnchangedInPassThroughEscapes) {
    const WatermarkFile watermark =
        WatermarkFile().Jfif().Marker(0, "watermark ").Marker(1, "payload").EndOfImage();
    const SendCase cases[] = {
        {"a 10-byte command",
         RawSendKind::Command,
         "ABCDEFGHIJ",
         {},
         10,
         CommandFrame("ABCDEFGHIJ"),
         PassThroughs({82})},
        {"a file of 70,000 bytes", RawSendKind::File, "", Pattern(70000), 0, Pattern(70000),
         PassThroughs({32768, 32768, 4464})},
        {"a file of 65,536 bytes", RawSendKind::File, "", Pattern(65536), 0, Pattern(65536),
         PassThroughs({32768, 32768})},
        {"clean", RawSendKind::TarvoCommand, "", {}, 1, TarvoPacket(2, 0), PassThroughs({64})},
        {"test print",
         RawSendKind::TarvoCommand,
         "",
         {},
         2,
         TarvoPacket(12, 0),
         PassThroughs({64})},
        {"reset", RawSendKind::TarvoCommand, "", {}, 0, TarvoPacket(39, 0), PassThroughs({64})},
        {"reset for any other choice",
         RawSendKind::TarvoCommand,
         "",
         {},
         3,
         TarvoPacket(39, 0),
         PassThroughs({64})},
        {"a watermark image into slot 3", RawSendKind::Watermark, "", watermark.Bytes(), 3,
         TarvoPacket(8, 3, "watermark payload"), PassThroughs({81})},
    };
    for (const SendCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.file.empty())
            WriteTestFile(kDataFile, c.file);
        printer_->Driver().clearJournal();
        const size_t jobsBefore = printer_->Jobs().size();

        EXPECT_TRUE(SendRawToPrinter(devmode_, c.kind, kDataFile,
                                     reinterpret_cast<const BYTE*>(c.text.data()), c.length));

        const std::vector<SpooledJob> jobs = printer_->Jobs();
        ASSERT_EQ(jobs.size(), jobsBefore + 1);
        EXPECT_EQ(jobs.back().document, kRawDataDocumentName);
        EXPECT_EQ(jobs.back().datatype, u"RAW");
        EXPECT_EQ(Bytes(jobs.back().contents.begin(), jobs.back().contents.end()), c.expected);
        EXPECT_EQ(printer_->JournalOf({"PassThrough"}), c.escapes);
    }
}

TEST_F(RawSend, AFailingStepSendsNothingAndAnswersFalse) {
    struct FailureCase {
        const char* name;
        std::u16string printerName;
        RawSendKind kind;
        Bytes file;  // written to kDataFile; empty: no file
        bool failStartDoc;
        int failingEscape;
    };
    const FailureCase cases[] = {
        {"a failing StartDoc", kCvauiPrinterName, RawSendKind::File, Pattern(10), true, 0},
        {"a failing second escape", kCvauiPrinterName, RawSendKind::File, Pattern(70000), false, 2},
        {"an unknown printer", u"No Such Printer", RawSendKind::File, Pattern(10), false, 0},
        {"no printer name", u"", RawSendKind::File, Pattern(10), false, 0},
        {"a missing file", kCvauiPrinterName, RawSendKind::File, {}, false, 0},
        {"a watermark image without payload", kCvauiPrinterName, RawSendKind::Watermark,
         WatermarkFile().Jfif().EndOfImage().Bytes(), false, 0},
        {"an unknown kind", kCvauiPrinterName, static_cast<RawSendKind>(3), Pattern(10), false, 0},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileW(kDataFile);
        if (!c.file.empty())
            WriteTestFile(kDataFile, c.file);
        printer_->Driver().clearJournal();
        printer_->Driver().failStartDoc(c.failStartDoc);
        printer_->Driver().failPassThrough(c.failingEscape);
        const size_t jobsBefore = printer_->Jobs().size();

        testing::internal::CaptureStderr();
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(SendRawToPrinter(DevmodeFor(c.printerName), c.kind, kDataFile, nullptr, 0));
        EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
        testing::internal::GetCapturedStderr();

        EXPECT_EQ(printer_->Jobs().size(), jobsBefore);
        if (c.failingEscape != 0) {
            EXPECT_EQ(printer_->JournalOf({"DrvEndDoc"}), std::vector<std::string>{"DrvEndDoc 1"});
        }
    }
}

// Through the package's own graphics library a command and a file reach the job's spool file
// byte for byte.
TEST(RawSendThroughCvau, CommandsAndFilesReachTheSpoolFileUnchanged) {
    platform::UseVirtualClock({2024, 5, 3, 1, 9, 0, 0, 0});
    testing_support::InstallTestPrinter(PackageDriverSetup());
    const DriverDevmode devmode = DevmodeFor(kCvauiPrinterName);
    WriteTestFile(kDataFile, Pattern(70000));
    const std::string text = "ABCDEFGHIJ";

    EXPECT_TRUE(SendRawToPrinter(devmode, RawSendKind::Command, kDataFile,
                                 reinterpret_cast<const BYTE*>(text.data()), 10));
    EXPECT_TRUE(SendRawToPrinter(devmode, RawSendKind::File, kDataFile, nullptr, 0));

    const std::vector<SpooledJob> jobs = testing_support::SpooledJobs(kCvauiPrinterName);
    ASSERT_EQ(jobs.size(), 2u);
    for (const SpooledJob& job : jobs) {
        EXPECT_EQ(job.document, kRawDataDocumentName);
        EXPECT_EQ(job.datatype, u"RAW");
    }
    EXPECT_EQ(Bytes(jobs[0].contents.begin(), jobs[0].contents.end()), CommandFrame(text));
    EXPECT_EQ(Bytes(jobs[1].contents.begin(), jobs[1].contents.end()), Pattern(70000));
}

}  // namespace
