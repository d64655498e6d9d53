#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <platform_extensions.h>

#include "child_process.h"
#include "spooler/job_store.h"
#include "spooler/port_monitors.h"
#include "spooler/queue_lock.h"
#include "spooler/spool_files.h"
#include "spooler_fixture.h"

namespace {

using namespace spooler_test;
using testing_support::ExitCodeOf;
using testing_support::StartChild;

constexpr DWORD kJobs = 60;
constexpr DWORD kBytesPerWrite = 64;  // the port takes jobs in small pieces
constexpr char16_t kPrinter[] = u"Card Printer";

// The port's journal: what reached the port, one record per call, each written at once with a
// single write so that a kill leaves whole records. "S <job> <restart>" at StartDocPort (1 when
// the job shows JOB_STATUS_RESTART), "D <job> <bytes>" per WritePort, "E <job>" when EndDocPort
// returns.
int journal = -1;
DWORD currentJob = 0;

void Record(const std::string& line) {
    (void)!write(journal, line.data(), line.size());
}

BOOL WINAPI OpenPort(LPWSTR, PHANDLE handle) {
    *handle = &journal;
    return TRUE;
}

BOOL WINAPI StartDocPort(HANDLE, LPWSTR, DWORD jobId, DWORD, LPBYTE) {
    const auto job = platform::spooler::LoadJob(kPrinter, jobId);
    currentJob = jobId;
    Record("S " + std::to_string(jobId) + " " +
           std::to_string(job && (job->status & JOB_STATUS_RESTART) ? 1 : 0) + "\n");
    return TRUE;
}

BOOL WINAPI WritePort(HANDLE, LPBYTE buffer, DWORD size, LPDWORD written) {
    *written = std::min(size, kBytesPerWrite);
    Record("D " + std::to_string(currentJob) + " " +
           std::string(reinterpret_cast<const char*>(buffer), *written) + "\n");
    return TRUE;
}

BOOL WINAPI ReadPort(HANDLE, LPBYTE, DWORD, LPDWORD) {
    return FALSE;
}

BOOL WINAPI EndDocPort(HANDLE) {
    Record("E " + std::to_string(currentJob) + "\n");
    return TRUE;
}

BOOL WINAPI ClosePort(HANDLE) {
    return TRUE;
}

std::string ContentOf(DWORD index) {
    return "card " + std::to_string(index) + " " + std::string(200 + index * 13 % 400, '=');
}

// Spools every job while holding the queue, so that none is sent yet; ends without sending.
int SpoolAllJobs() {
    auto held = platform::spooler::QueueLock::TryAcquire(kPrinter);
    for (DWORD index = 0; index < kJobs; ++index) {
        std::u16string name = kPrinter;
        HANDLE printer = nullptr;
        if (!OpenPrinterW(name.data(), &printer, nullptr))
            return 1;
        std::u16string document = u"Card";
        DOC_INFO_1W doc{document.data(), nullptr, nullptr};
        const std::string content = ContentOf(index);
        DWORD written = 0;
        if (StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&doc)) == 0 ||
            !WritePrinter(printer, const_cast<char*>(content.data()),
                          static_cast<DWORD>(content.size()), &written) ||
            !EndDocPrinter(printer) || !ClosePrinter(printer)) {
            return 2;
        }
    }
    return 0;
}

// Sends the queue through the journal port until it is empty, waiting on virtual time.
int SendQueue(const std::string& journalPath) {
    UseVirtualTime();
    journal = open(journalPath.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    platform::spooler::AddPortMonitor(
        u"Journal Port",
        PortMonitor(OpenPort, StartDocPort, WritePort, ReadPort, EndDocPort, ClosePort));
    platform::spooler::AddMonitorPort(u"Journal Port", u"JOURNAL:");
    std::u16string name = kPrinter;
    HANDLE printer = nullptr;
    if (!OpenPrinterW(name.data(), &printer, nullptr))  // the engine looks at the queue
        return 1;
    return platform::spooler::WaitForSpoolerIdle(kPrinter, 24 * 3600 * 1000) ? 0 : 2;
}

// One attempt to send a job, as the port saw it.
struct Send {
    bool showedRestart = false;
    std::string bytes;
    bool ended = false;
};

std::map<DWORD, std::vector<Send>> ReadJournal(const std::string& path) {
    std::map<DWORD, std::vector<Send>> sends;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        char kind = 0;
        DWORD job = 0;
        fields >> kind >> job;
        if (kind == 'S') {
            int restart = 0;
            fields >> restart;
            sends[job].push_back({restart == 1, "", false});
        } else if (kind == 'D' && !sends[job].empty()) {
            sends[job].back().bytes += line.substr(line.find(' ', 2) + 1);
        } else if (kind == 'E' && !sends[job].empty()) {
            sends[job].back().ended = true;
        }
    }
    return sends;
}

// Waits until the sender has ended (its wait status) or its port's journal has reached `bytes`
// (nothing). A sender that gets nowhere for a minute is a fault.
std::optional<int> ExitOrProgress(pid_t sender, const std::string& journalPath, uintmax_t bytes) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (;;) {
        int status = 0;
        if (waitpid(sender, &status, WNOHANG) == sender)
            return status;
        if (std::filesystem::file_size(journalPath) >= bytes)
            return std::nullopt;
        if (std::chrono::steady_clock::now() >= giveUp) {
            ADD_FAILURE() << "the sender gets nowhere";
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The process that sends a printer's queue is killed at random points, again and again, each
// time taking the queue over from the one before: every job reaches the port once, or again
// from its start with its restart shown; none is lost, none is sent half as its last send,
// and no spool file stays behind.
TEST(KilledSender, EveryJobReachesThePortOnceOrVisiblyRestarted) {
    InstallPrinter(kPrinter, u"JOURNAL:");
    const std::string journalPath = (testing_support::TestRoot() / "journal").string();
    std::ofstream(journalPath).close();
    ASSERT_EQ(ExitCodeOf(StartChild(SpoolAllJobs)), 0);
    const std::vector<platform::spooler::JobRecord> spooled = platform::spooler::LoadJobs(kPrinter);
    ASSERT_EQ(spooled.size(), kJobs);

    const unsigned seed = std::random_device()();
    std::mt19937 random(seed);
    // Each run is killed once the port has taken a random part of the queue (up to about three
    // jobs), a little later still: the kills fall anywhere between taking the queue over and
    // marking a job printed, and every run gets on however loaded the machine is.
    std::uniform_int_distribution<uintmax_t> progressBytes(0, 2000);
    std::uniform_int_distribution<int> lateUs(0, 50000);
    int kills = 0;
    for (int runs = 0;; ++runs) {
        ASSERT_LT(runs, 5000) << "the queue is never done (seed " << seed << ")";
        const uintmax_t killAt = std::filesystem::file_size(journalPath) + progressBytes(random);
        const pid_t sender = StartChild([&] { return SendQueue(journalPath); });
        const std::optional<int> status = ExitOrProgress(sender, journalPath, killAt);
        if (status) {
            EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(lateUs(random)));
        kill(sender, SIGKILL);
        waitpid(sender, nullptr, 0);
        ++kills;
        if (platform::spooler::LoadJobs(kPrinter).empty())
            break;
    }

    std::map<DWORD, std::string> expected;
    for (DWORD index = 0; index < kJobs; ++index)
        expected[spooled[index].id] = ContentOf(index);
    const std::map<DWORD, std::vector<Send>> sends = ReadJournal(journalPath);
    int restarts = 0, sentAgainAfterEnd = 0, cutShort = 0;
    for (const auto& [job, content] : expected) {
        SCOPED_TRACE("job " + std::to_string(job) + ", seed " + std::to_string(seed));
        const auto found = sends.find(job);
        ASSERT_NE(found, sends.end()) << "lost";
        const std::vector<Send>& attempts = found->second;
        EXPECT_TRUE(attempts.back().ended && attempts.back().bytes == content)
            << "its last send is whole";
        for (size_t i = 0; i < attempts.size(); ++i) {
            EXPECT_EQ(content.compare(0, attempts[i].bytes.size(), attempts[i].bytes), 0)
                << "sent from its start";
            if (i == 0)
                continue;
            EXPECT_TRUE(attempts[i].showedRestart) << "sent again without showing a restart";
            ++restarts;
            sentAgainAfterEnd += attempts[i - 1].ended;
            cutShort += !attempts[i - 1].ended;
        }
    }
    EXPECT_EQ(sends.size(), expected.size()) << "only the spooled jobs reached the port";
    EXPECT_TRUE(platform::spooler::LoadJobs(kPrinter).empty());
    EXPECT_TRUE(platform::spooler::SpoolFileIds().empty()) << "no spool file stays behind";
    std::printf(
        "%d kills of the sending process, %u jobs: %d sent again from their start (%d cut "
        "short while sending, %d killed after EndDocPort but before being marked printed)\n",
        kills, kJobs, restarts, cutShort, sentAgainAfterEnd);
}

}  // namespace
