#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include <platform_extensions.h>

#include "spooler/despooler.h"
#include "spooler/queue_lock.h"
#include "spooler/spool_files.h"
#include "spooler_fixture.h"

namespace {

using namespace spooler_test;
using platform::spooler::QueueLock;
using platform::spooler::WaitForSpoolerIdle;

namespace fs = std::filesystem;

constexpr char kPortFile[] = "c/out/card.prn";

fs::path SpoolFileOf(DWORD jobId) {
    return platform::spooler::SpoolFileHostPath(jobId).value();
}

struct JobState {
    DWORD status = 0xFFFFFFFF;  // 0xFFFFFFFF: no such job
    std::u16string statusText;
};

class SpoolFiles : public ::testing::Test {
protected:
    void SetUp() override {
        UseVirtualTime();
        InstallCardPrinter();
        std::ofstream(secret_) << "secret";
    }

    static DWORD Print(const std::string& bytes) {
        HANDLE printer = OpenTestPrinter(u"Card Printer");
        std::u16string name = u"Card";
        DOC_INFO_1W doc{name.data(), nullptr, nullptr};
        const DWORD jobId = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&doc));
        DWORD written = 0;
        EXPECT_TRUE(WritePrinter(printer, const_cast<char*>(bytes.data()),
                                 static_cast<DWORD>(bytes.size()), &written));
        EXPECT_TRUE(EndDocPrinter(printer)) << GetLastError();
        ClosePrinter(printer);
        return jobId;
    }

    static JobState StateOf(DWORD jobId) {
        HANDLE printer = OpenTestPrinter(u"Card Printer");
        std::vector<BYTE> block(4096);
        DWORD needed = 0;
        JobState state;
        if (GetJobW(printer, jobId, 1, block.data(), 4096, &needed)) {
            const auto* info = reinterpret_cast<JOB_INFO_1W*>(block.data());
            state = {info->Status, Text(info->pStatus)};
        }
        ClosePrinter(printer);
        return state;
    }

    const fs::path secret_ = testing_support::TestRoot() / "secret";
};

struct Damage {
    const char* name;
    std::function<void(const fs::path& spoolFile, const fs::path& secret)> apply;
    const char16_t* statusText;
};

// Between spooling and sending, the spool file is damaged: the job fails for good with a status
// that says why; nothing of it is sent, and the queue does not spin on it.
TEST_F(SpoolFiles, ADamagedSpoolFileFailsItsJobWithAReadableStatus) {
    const Damage damages[] = {
        {"truncated", [](const fs::path& file, const fs::path&) { fs::resize_file(file, 4); },
         u"The spool file of this job is shorter than when it was spooled; it cannot be printed."},
        {"replaced",
         [](const fs::path& file, const fs::path&) {
             fs::remove(file);
             std::ofstream(file) << "another job's bytes, longer than the first";
         },
         u"The spool file of this job was replaced; it cannot be printed."},
        {"replaced by a link",
         [](const fs::path& file, const fs::path& secret) {
             fs::remove(file);
             fs::create_symlink(secret, file);
         },
         u"The spool file of this job was replaced; it cannot be printed."},
        {"removed", [](const fs::path& file, const fs::path&) { fs::remove(file); },
         u"The spool file of this job is missing; it cannot be printed."},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        std::optional<QueueLock> held = QueueLock::TryAcquire(u"Card Printer");
        ASSERT_TRUE(held.has_value());
        const DWORD jobId = Print("the whole card of a job");
        damage.apply(SpoolFileOf(jobId), secret_);
        held.reset();

        EXPECT_TRUE(WaitForSpoolerIdle(u"Card Printer", 60000)) << "the queue does not spin";
        EXPECT_FALSE(fs::exists(HostPathOf(kPortFile))) << "nothing is sent";
        const JobState state = StateOf(jobId);
        EXPECT_EQ(state.status, static_cast<DWORD>(JOB_STATUS_ERROR | JOB_STATUS_BLOCKED_DEVQ));
        EXPECT_EQ(state.statusText, damage.statusText);
        HANDLE printer = OpenTestPrinter(u"Card Printer");
        EXPECT_TRUE(SetJobW(printer, jobId, 0, nullptr, JOB_CONTROL_DELETE));
        ClosePrinter(printer);
    }
}

// Links planted where the engine makes its spool and lock files lead nowhere: the engine makes
// files of its own there, and the link's target stays as it was.
TEST_F(SpoolFiles, PlantedLinksAreNeverFollowed) {
    const DWORD first = Print("first");
    ASSERT_TRUE(WaitForSpoolerIdle(u"Card Printer", 60000));
    const fs::path nextSpoolFile = SpoolFileOf(first + 1);
    const fs::path lockFile = platform::spooler::QueueLockPath(u"Card Printer").value();
    fs::remove(lockFile);
    fs::create_symlink(secret_, nextSpoolFile);
    fs::create_symlink(secret_, lockFile);

    const DWORD second = Print("second card");
    ASSERT_EQ(second, first + 1);
    ASSERT_TRUE(WaitForSpoolerIdle(u"Card Printer", 60000));
    EXPECT_EQ(FileContents(kPortFile), "second card");
    std::ifstream in(secret_);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "secret");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lockFile)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(nextSpoolFile))) << "removed once sent";
}

}  // namespace
