// The job output of a PDEV through the test's spooler: what the spooler holds of the job
// after each append, the per-card output file, and the silence after a failed write.
#include "output_buffer.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include <platform_extensions.h>

#include "card_printer.h"
#include "test_printer.h"

namespace {

constexpr char16_t kPrinter[] = u"Card Printer";
constexpr WCHAR kJobOutput[] = u"C:\\job-output.prn";

std::vector<BYTE> Bytes(size_t count, BYTE first) {
    std::vector<BYTE> bytes(count);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

std::vector<BYTE> FileBytes(const WCHAR* windowsPath) {
    const auto path = platform::HostPath(windowsPath);
    std::ifstream file(*path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class OutputBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseTestClock();
        InstallCardPrinter(kPrinter, kBaltremDriver, u"FILE:");
        printer_ = testing_support::OpenTestPrinter(kPrinter);
        pdev_->Printer = printer_;
        ResetOutputBuffer(*pdev_);
        StartJob();
    }

    void TearDown() override {
        ClosePrinter(printer_);
        EXPECT_TRUE(platform::spooler::WaitForSpoolerIdle(kPrinter, 60000));
    }

    void StartJob() {
        std::u16string name = u"Card", output = kJobOutput;
        DOC_INFO_1W document{name.data(), output.data(), nullptr};
        jobId_ = StartDocPrinterW(printer_, 1, reinterpret_cast<LPBYTE>(&document));
        ASSERT_NE(jobId_, 0u);
    }

    // The bytes the spooler has received for the current job.
    DWORD Spooled() {
        DWORD needed = 0;
        GetJobW(printer_, jobId_, 2, nullptr, 0, &needed);
        std::vector<BYTE> block(needed);
        EXPECT_TRUE(GetJobW(printer_, jobId_, 2, block.data(), needed, &needed));
        return reinterpret_cast<const JOB_INFO_2W*>(block.data())->Size;
    }

    BOOL Append(const std::vector<BYTE>& bytes) {
        return AppendOutput(*pdev_, bytes.data(), static_cast<DWORD>(bytes.size()));
    }

    // Ends the job and waits until the file port has written it.
    std::vector<BYTE> PrintedJob() {
        EXPECT_TRUE(EndDocPrinter(printer_));
        EXPECT_TRUE(platform::spooler::WaitForSpoolerIdle(kPrinter, 60000));
        return FileBytes(kJobOutput);
    }

    std::unique_ptr<PDEV> pdev_ = std::make_unique<PDEV>();
    HANDLE printer_ = nullptr;
    DWORD jobId_ = 0;
};

struct AppendCase {
    const char* name;
    size_t held;  // bytes appended before
    size_t appended;
    DWORD spooled;
    DWORD buffered;
};

TEST_F(OutputBufferTest, SmallAppendsAreGatheredAndLargeOnesPassStraightThrough) {
    const AppendCase cases[] = {
        {"a full buffer stays", 0, 4096, 0, 4096},
        {"one more byte sends the full buffer first", 4096, 1, 4096, 1},
        {"10000 after 100: 100, then 4096, 4096 and 1808 straight", 100, 10000, 10100, 0},
        {"5000 into an empty buffer: 4096 straight, 904 kept", 0, 5000, 4096, 904},
        {"1025 into a buffer of 3072", 3072, 1025, 4097, 0},
        {"1024 into a buffer of 3073", 3073, 1024, 3073, 1024},
    };
    for (const AppendCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<BYTE> held = Bytes(c.held, 1);
        const std::vector<BYTE> appended = Bytes(c.appended, 7);
        ASSERT_TRUE(Append(held));
        ASSERT_EQ(Spooled(), 0u);
        ASSERT_TRUE(Append(appended));
        EXPECT_EQ(Spooled(), c.spooled);
        EXPECT_EQ(pdev_->OutBufCount, c.buffered);
        EXPECT_EQ(pdev_->OutBufPos, pdev_->OutBuf + c.buffered);

        ASSERT_TRUE(FlushOutput(*pdev_));
        EXPECT_EQ(pdev_->OutBufCount, 0u);
        std::vector<BYTE> expected = held;
        expected.insert(expected.end(), appended.begin(), appended.end());
        EXPECT_EQ(PrintedJob(), expected);
        StartJob();
    }
}

TEST_F(OutputBufferTest, AnOutputFileReceivesEveryAppendAtOnce) {
    const std::vector<BYTE> beforeFile = Bytes(10, 1);
    ASSERT_TRUE(Append(beforeFile));
    pdev_->OutputFile = CreateFileW(u"C:\\card-1.prn", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(pdev_->OutputFile, INVALID_HANDLE_VALUE);
    const std::vector<BYTE> small = Bytes(7, 50), large = Bytes(5000, 60);
    ASSERT_TRUE(Append(small));
    ASSERT_TRUE(Append(large));
    EXPECT_EQ(GetFileSize(pdev_->OutputFile, nullptr), 5007u);
    EXPECT_EQ(Spooled(), 0u);

    // What was buffered before the file was handed over still goes to the spooler.
    ASSERT_TRUE(FlushOutput(*pdev_));
    EXPECT_EQ(Spooled(), 10u);
    CloseHandle(pdev_->OutputFile);
    pdev_->OutputFile = nullptr;
    const std::vector<BYTE> afterFile = Bytes(3, 90);
    ASSERT_TRUE(Append(afterFile));
    ASSERT_TRUE(FlushOutput(*pdev_));

    std::vector<BYTE> toFile = small;
    toFile.insert(toFile.end(), large.begin(), large.end());
    EXPECT_EQ(FileBytes(u"C:\\card-1.prn"), toFile);
    std::vector<BYTE> toSpooler = beforeFile;
    toSpooler.insert(toSpooler.end(), afterFile.begin(), afterFile.end());
    EXPECT_EQ(PrintedJob(), toSpooler);
}

// A write that the spooler refuses aborts the PDEV: the bytes are dropped and nothing more is
// written, also into a later job.
TEST_F(OutputBufferTest, AFailedSpoolerWriteSilencesTheRest) {
    const std::vector<BYTE> held = Bytes(100, 1);
    ASSERT_TRUE(Append(held));
    ASSERT_TRUE(EndDocPrinter(printer_));  // the spooler refuses writes from now on

    EXPECT_FALSE(FlushOutput(*pdev_));
    EXPECT_TRUE(pdev_->Flags & kAborted);
    EXPECT_EQ(pdev_->OutBufCount, 0u);

    StartJob();
    EXPECT_FALSE(Append(Bytes(10, 1)));
    EXPECT_FALSE(Append(Bytes(5000, 1)));
    EXPECT_TRUE(FlushOutput(*pdev_));
    EXPECT_EQ(pdev_->OutBufCount, 0u);
    EXPECT_EQ(PrintedJob(), std::vector<BYTE>{});
}

// A write to the output file that fails aborts the PDEV like a failed spooler write.
TEST_F(OutputBufferTest, AFailedOutputFileWriteSilencesTheRest) {
    std::ofstream(*platform::HostPath(u"C:\\card-1.prn"));
    pdev_->OutputFile = CreateFileW(u"C:\\card-1.prn", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(pdev_->OutputFile, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(Append(Bytes(10, 1)));
    EXPECT_TRUE(pdev_->Flags & kAborted);
    CloseHandle(pdev_->OutputFile);

    pdev_->OutputFile = nullptr;
    EXPECT_FALSE(Append(Bytes(10, 1)));
    EXPECT_TRUE(FlushOutput(*pdev_));
    EXPECT_EQ(PrintedJob(), std::vector<BYTE>{});
}

}  // namespace
