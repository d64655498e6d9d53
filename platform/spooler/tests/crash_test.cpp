#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <optional>

#include <platform_extensions.h>

#include "spooler/despooler.h"
#include "spooler/queue_lock.h"
#include "spooler_fixture.h"

namespace {

using namespace spooler_test;
using platform::spooler::QueueLock;

// A child process that spools a document, reports its job id through a pipe and waits to be
// killed. `complete` ends the document first.
class SpoolingChild {
public:
    SpoolingChild(const std::string& bytes, bool complete) {
        int ends[2];
        if (pipe(ends) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ends[0]);
            const DWORD jobId = Spool(bytes, complete);
            (void)!write(ends[1], &jobId, sizeof jobId);
            pause();
            _exit(0);
        }
        close(ends[1]);
        if (read(ends[0], &jobId_, sizeof jobId_) != sizeof jobId_)
            jobId_ = 0;
        close(ends[0]);
    }

    DWORD JobId() const { return jobId_; }

    void Kill() {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
    }

private:
    static DWORD Spool(const std::string& bytes, bool complete) {
        std::u16string name = u"Card Printer";
        HANDLE printer = nullptr;
        if (!OpenPrinterW(name.data(), &printer, nullptr))
            return 0;
        std::u16string document = u"Crash";
        DOC_INFO_1W doc{document.data(), nullptr, nullptr};
        const DWORD jobId = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&doc));
        DWORD written = 0;
        WritePrinter(printer, const_cast<char*>(bytes.data()), static_cast<DWORD>(bytes.size()),
                     &written);
        if (complete && !EndDocPrinter(printer))
            return 0;
        return jobId;
    }

    pid_t pid_ = -1;
    DWORD jobId_ = 0;
};

class CrashSafety : public ::testing::Test {
protected:
    void SetUp() override {
        UseVirtualTime();
        InstallCardPrinter();
        // No thread of the engine may run when the children are forked.
        ASSERT_TRUE(platform::spooler::WaitForSpoolerIdle(u"Card Printer", 60000));
    }

    static std::string SpoolFile(DWORD jobId) {
        char name[32];
        std::snprintf(name, sizeof name, "%05u.SPL", jobId);
        return std::string("c/Windows/system32/spool/PRINTERS/") + name;
    }

    static DWORD QueueLength() {
        HANDLE printer = OpenTestPrinter(u"Card Printer");
        DWORD needed = 0;
        DWORD count = 0;
        EnumJobsW(printer, 0, 100, 1, nullptr, 0, &needed, &count);
        std::vector<BYTE> block(needed);
        EnumJobsW(printer, 0, 100, 1, block.data(), needed, &needed, &count);
        ClosePrinter(printer);
        return count;
    }
};

TEST_F(CrashSafety, HalfWrittenJobOfAKilledProcessIsRemovedAndNeverSent) {
    SpoolingChild child("the first half of a card", false);
    ASSERT_NE(child.JobId(), 0u);
    child.Kill();
    EXPECT_EQ(FileContents(SpoolFile(child.JobId())), "the first half of a card");

    EXPECT_EQ(QueueLength(), 0u);  // the engine looked at the queue
    EXPECT_FALSE(std::filesystem::exists(HostPathOf(SpoolFile(child.JobId()))));
    ASSERT_TRUE(platform::spooler::WaitForSpoolerIdle(u"Card Printer", 60000));
    EXPECT_FALSE(std::filesystem::exists(HostPathOf("c/out/card.prn")));
}

TEST_F(CrashSafety, CompleteJobOfAKilledProcessIsSentByTheNextEngineOnly) {
    // This process holds the queue while the child spools: the child's despooler cannot send.
    std::optional<QueueLock> lock = QueueLock::TryAcquire(u"Card Printer");
    ASSERT_TRUE(lock.has_value());
    SpoolingChild child("a whole card", true);
    ASSERT_NE(child.JobId(), 0u);
    child.Kill();
    EXPECT_FALSE(std::filesystem::exists(HostPathOf("c/out/card.prn")));
    EXPECT_EQ(QueueLength(), 1u);

    lock.reset();
    ASSERT_TRUE(platform::spooler::WaitForSpoolerIdle(u"Card Printer", 60000));
    EXPECT_EQ(FileContents("c/out/card.prn"), "a whole card");
    EXPECT_EQ(QueueLength(), 0u);
    EXPECT_FALSE(std::filesystem::exists(HostPathOf(SpoolFile(child.JobId()))));
}

double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Processor time of the engine's threads: all but this one, which serves the waits (the engine
// runs in this process) and looks at the queue on every poll, at a cost that grows under a
// sanitizer. A despooler waiting for the queue is asleep and takes next to none.
double EngineThreadsCpuSeconds() {
    return CpuSeconds(RUSAGE_SELF) - CpuSeconds(RUSAGE_THREAD);
}

// Real time: the wait is for another process.
TEST(QueueHeldElsewhere, WaitingSleepsUntilTheHolderLetsGoAndThenSendsTheJob) {
    InstallCardPrinter();
    int held[2], release[2];
    ASSERT_EQ(pipe(held), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        auto lock = QueueLock::TryAcquire(u"Card Printer");
        const char taken = lock ? 1 : 0;
        (void)!write(held[1], &taken, 1);
        char ignored;
        (void)!read(release[0], &ignored, 1);
        _exit(0);
    }
    char taken = 0;
    ASSERT_EQ(read(held[0], &taken, 1), 1);
    ASSERT_EQ(taken, 1);

    HANDLE printer = OpenTestPrinter(u"Card Printer");
    std::u16string document = u"Waiting";
    DOC_INFO_1W doc{document.data(), nullptr, nullptr};
    ASSERT_NE(StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&doc)), 0u);
    DWORD written = 0;
    ASSERT_TRUE(WritePrinter(printer, const_cast<char*>("held back"), 9, &written));
    ASSERT_TRUE(EndDocPrinter(printer));
    const double before = EngineThreadsCpuSeconds();
    EXPECT_FALSE(platform::spooler::WaitForSpoolerIdle(u"Card Printer", 1000));
    EXPECT_LT(EngineThreadsCpuSeconds() - before, 0.2) << "the despooler sleeps";
    EXPECT_FALSE(std::filesystem::exists(HostPathOf("c/out/card.prn")));

    (void)!write(release[1], "x", 1);
    ASSERT_EQ(waitpid(holder, nullptr, 0), holder);
    EXPECT_TRUE(platform::spooler::WaitForSpoolerIdle(u"Card Printer", 10000));
    EXPECT_EQ(FileContents("c/out/card.prn"), "held back");
    ClosePrinter(printer);
}

}  // namespace
