#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include <sqlite3.h>

#include <platform_extensions.h>
#include <platform_test_controls.h>

#include "registry/registry_store.h"
#include "sanitizers.h"
#include "spooler/despooler.h"
#include "spooler/job_sender.h"
#include "spooler/job_store.h"
#include "spooler/port_monitors.h"
#include "spooler/queue_lock.h"
#include "spooler_fixture.h"

namespace {

using namespace spooler_test;
using platform::spooler::QueueLock;
using platform::spooler::WaitForSpoolerIdle;

// A port monitor with the system's classic table whose port takes at most `pieceLimit` bytes
// per WritePort and fails the calls it is told to, recording what the spooler does.
struct ScriptedPort {
    std::mutex mutex;
    DWORD pieceLimit = 0xFFFFFFFF;
    int failFromCall = -1;  // WritePort calls from this one on fail...
    int failCount = 0;      // ...this many times (-1: always)
    int writeCalls = 0;
    std::string received;
    std::u16string printerName;
    std::u16string documentName;
    DWORD jobId = 0;
    int startDocs = 0;
    int endDocs = 0;
    ULONGLONG failedAt = 0;
    ULONGLONG retriedAfter = 0;
    bool restartShownAtRetry = false;
};
ScriptedPort script;

BOOL WINAPI OpenPort(LPWSTR, PHANDLE handle) {
    *handle = &script;
    return TRUE;
}

BOOL WINAPI StartDocPort(HANDLE, LPWSTR printerName, DWORD jobId, DWORD level, LPBYTE docInfo) {
    std::lock_guard lock(script.mutex);
    const auto* doc = reinterpret_cast<const DOC_INFO_1W*>(docInfo);
    script.printerName = printerName;
    script.documentName = doc->pDocName;
    script.jobId = jobId;
    script.received.clear();
    ++script.startDocs;
    return level == 1;
}

BOOL WINAPI WritePort(HANDLE, LPBYTE buffer, DWORD size, LPDWORD written) {
    std::lock_guard lock(script.mutex);
    const int call = script.writeCalls++;
    const bool failing = script.failFromCall >= 0 && call >= script.failFromCall &&
                         (script.failCount < 0 || call < script.failFromCall + script.failCount);
    if (failing) {
        script.failedAt = GetTickCount64();
        SetLastError(ERROR_WRITE_FAULT);
        return FALSE;
    }
    if (script.failedAt != 0 && script.retriedAfter == 0) {
        script.retriedAfter = GetTickCount64() - script.failedAt;
        const auto job = platform::spooler::LoadJob(script.printerName, script.jobId);
        script.restartShownAtRetry = job && (job->status & JOB_STATUS_RESTART);
    }
    *written = std::min(size, script.pieceLimit);
    script.received.append(reinterpret_cast<const char*>(buffer), *written);
    return TRUE;
}

BOOL WINAPI ReadPort(HANDLE, LPBYTE, DWORD, LPDWORD) {
    return FALSE;
}

BOOL WINAPI EndDocPort(HANDLE) {
    std::lock_guard lock(script.mutex);
    ++script.endDocs;
    return TRUE;
}

BOOL WINAPI ClosePort(HANDLE) {
    return TRUE;
}

MONITOREX ScriptedMonitor() {
    return PortMonitor(OpenPort, StartDocPort, WritePort, ReadPort, EndDocPort, ClosePort);
}

class Despooling : public ::testing::Test {
protected:
    void SetUp() override {
        UseVirtualTime();
        ASSERT_EQ(platform::spooler::AddPortMonitor(u"Scripted Port", ScriptedMonitor()), 0u);
        ASSERT_EQ(platform::spooler::AddMonitorPort(u"Scripted Port", u"SCRIPT1:"), 0u);
    }

    static DWORD JobStatus(const char16_t* printer, DWORD jobId) {
        HANDLE handle = OpenTestPrinter(printer);
        std::vector<BYTE> block(4096);
        DWORD needed = 0;
        const BOOL found = GetJobW(handle, jobId, 1, block.data(), 4096, &needed);
        ClosePrinter(handle);
        return found ? reinterpret_cast<JOB_INFO_1W*>(block.data())->Status : 0xFFFFFFFF;
    }
};

// The UTF-16 bytes of a job's key name in hexadecimal, as the registry stores names.
std::string HexOfDigits(DWORD id) {
    std::string hex;
    for (const char digit : std::to_string(id)) {
        char pair[8];
        std::snprintf(pair, sizeof pair, "%02X00", digit);
        hex += pair;
    }
    return hex;
}

std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

TEST_F(Despooling, ShortWritesGoOnAndFailedWritesSendTheJobAgainFromItsStart) {
    InstallPrinter(u"Card Printer", u"SCRIPT1:");
    script.pieceLimit = 40000;
    script.failFromCall = 3;
    script.failCount = 2;
    const std::string job = Pattern(300000);  // more than one piece of the spool file
    const DWORD jobId = PrintDocument(u"Card Printer", u"Badges : 2/3", job);

    ASSERT_TRUE(WaitForSpoolerIdle(u"Card Printer", 60000));
    // The port saw the bytes before the first failure, then (the retry failing at once too)
    // the whole job from its start, all in one document.
    ASSERT_GT(script.received.size(), job.size());
    const size_t before = script.received.size() - job.size();
    EXPECT_TRUE(script.received.compare(before, job.size(), job) == 0);
    EXPECT_TRUE(job.compare(0, before, script.received, 0, before) == 0);
    EXPECT_EQ(script.startDocs, 1);
    EXPECT_EQ(script.endDocs, 1);
    EXPECT_EQ(script.jobId, jobId);
    EXPECT_EQ(script.documentName, u"Badges : 2/3");
    EXPECT_EQ(script.printerName, u"Card Printer");
    // Each failed call waited for the retry delay on the (virtual) clock.
    EXPECT_GE(script.retriedAfter, platform::spooler::kPortRetryDelayMs);
    EXPECT_TRUE(script.restartShownAtRetry);
    EXPECT_EQ(JobStatus(u"Card Printer", jobId), 0xFFFFFFFFu);  // removed once sent
}

TEST_F(Despooling, JobInErrorShowsItAndStopsWhenDeleted) {
    InstallPrinter(u"Card Printer", u"SCRIPT1:");
    script.failFromCall = 0;
    script.failCount = -1;
    const DWORD jobId = PrintDocument(u"Card Printer", u"Stuck", "never gets through");

    EXPECT_FALSE(WaitForSpoolerIdle(u"Card Printer", 30000));
    // Each failed write sends the job again from its start.
    EXPECT_EQ(JobStatus(u"Card Printer", jobId),
              static_cast<DWORD>(JOB_STATUS_PRINTING | JOB_STATUS_ERROR | JOB_STATUS_RESTART));
    EXPECT_GE(script.writeCalls, 5);  // retried every few seconds of the half minute

    HANDLE printer = OpenTestPrinter(u"Card Printer");
    ASSERT_TRUE(SetJobW(printer, jobId, 0, nullptr, JOB_CONTROL_DELETE));
    ASSERT_TRUE(WaitForSpoolerIdle(u"Card Printer", 60000));
    EXPECT_EQ(JobStatus(u"Card Printer", jobId), 0xFFFFFFFFu);
    EXPECT_EQ(script.endDocs, 1);
    ClosePrinter(printer);
}

TEST_F(Despooling, KeptJobsShowAsPrintedAndCanBeSentAgain) {
    InstallPrinter(u"Card Printer", u"SCRIPT1:", PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS);
    const DWORD jobId = PrintDocument(u"Card Printer", u"Kept", "card bytes");
    ASSERT_TRUE(WaitForSpoolerIdle(u"Card Printer", 60000));
    EXPECT_EQ(JobStatus(u"Card Printer", jobId), static_cast<DWORD>(JOB_STATUS_PRINTED));

    HANDLE printer = OpenTestPrinter(u"Card Printer");
    ASSERT_TRUE(SetJobW(printer, jobId, 0, nullptr, JOB_CONTROL_RESTART));
    ASSERT_TRUE(WaitForSpoolerIdle(u"Card Printer", 60000));
    EXPECT_EQ(script.startDocs, 2);
    EXPECT_EQ(script.received, "card bytes");
    EXPECT_EQ(JobStatus(u"Card Printer", jobId), static_cast<DWORD>(JOB_STATUS_PRINTED));
    ClosePrinter(printer);
}

TEST_F(Despooling, FilePortsWriteTheirFileOrTheJobsOutputFile) {
    CreateDirectoryW(u"C:\\", nullptr);
    ASSERT_TRUE(CreateDirectoryW(u"C:\\out", nullptr));
    InstallPrinter(u"Path Printer", u"C:\\out\\card.prn");
    InstallPrinter(u"File Printer", u"FILE:");
    PrintDocument(u"Path Printer", u"One", "first job, longer");
    ASSERT_TRUE(WaitForSpoolerIdle(u"Path Printer", 60000));
    PrintDocument(u"Path Printer", u"Two", "second job");
    PrintDocument(u"File Printer", u"Three", "to the output file", u"C:\\out\\three.prn");
    ASSERT_TRUE(WaitForSpoolerIdle(u"Path Printer", 60000));
    ASSERT_TRUE(WaitForSpoolerIdle(u"File Printer", 60000));
    EXPECT_EQ(FileContents("c/out/card.prn"), "second job");  // overwritten per job
    EXPECT_EQ(FileContents("c/out/three.prn"), "to the output file");

    // Without an output file the job cannot start: it stays, in error.
    const DWORD jobId = PrintDocument(u"File Printer", u"Nowhere", "lost?");
    EXPECT_FALSE(WaitForSpoolerIdle(u"File Printer", 20000));
    EXPECT_NE(JobStatus(u"File Printer", jobId) & JOB_STATUS_ERROR, 0u);
}

TEST_F(Despooling, MonitorsNeedTheirPortEntryPointsAndUniqueNames) {
    MONITOREX incomplete = ScriptedMonitor();
    incomplete.Monitor.pfnWritePort = nullptr;
    EXPECT_EQ(platform::spooler::AddPortMonitor(u"Half Port", incomplete),
              static_cast<DWORD>(ERROR_INVALID_PRINT_MONITOR));
    EXPECT_EQ(platform::spooler::AddPortMonitor(u"scripted port", ScriptedMonitor()),
              static_cast<DWORD>(ERROR_PRINT_MONITOR_ALREADY_INSTALLED));
    EXPECT_EQ(platform::spooler::AddMonitorPort(u"No Such Monitor", u"X1:"),
              static_cast<DWORD>(ERROR_UNKNOWN_PORT));

    // A port that no monitor serves holds its job in error.
    InstallPrinter(u"Nowhere Printer", u"LPT9:");
    const DWORD jobId = PrintDocument(u"Nowhere Printer", u"Lost", "bytes");
    EXPECT_FALSE(WaitForSpoolerIdle(u"Nowhere Printer", 10000));
    EXPECT_NE(JobStatus(u"Nowhere Printer", jobId) & JOB_STATUS_ERROR, 0u);
}

TEST_F(Despooling, AForkedChildHasNoneOfTheParentsThreadsAndRunsItsOwn) {
    if (testing_support::kLeaksCheckedAtExit)
        GTEST_SKIP() << "the child's exit checks for leaks, and the parent's threads' memory is "
                        "reachable from nowhere in the child";
    if (testing_support::kNoThreadsAfterFork)
        GTEST_SKIP() << "the sanitizer ends a child of a threaded process that starts a thread";
    InstallPrinter(u"Stuck Printer", u"SCRIPT1:");
    CreateDirectoryW(u"C:\\", nullptr);
    ASSERT_TRUE(CreateDirectoryW(u"C:\\out", nullptr));
    InstallPrinter(u"Path Printer", u"C:\\out\\card.prn");
    script.failFromCall = 0;
    script.failCount = -1;
    const DWORD stuck = PrintDocument(u"Stuck Printer", u"Stuck", "never gets through");
    EXPECT_FALSE(WaitForSpoolerIdle(u"Stuck Printer", 10000));  // its thread waits to retry

    const pid_t child = fork();
    if (child == 0) {
        PrintDocument(u"Path Printer", u"Child", "sent by the child");
        const bool idle = WaitForSpoolerIdle(u"Path Printer", 60000);
        std::exit(idle && FileContents("c/out/card.prn") == "sent by the child" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

    HANDLE printer = OpenTestPrinter(u"Stuck Printer");
    ASSERT_TRUE(SetJobW(printer, stuck, 0, nullptr, JOB_CONTROL_DELETE));
    EXPECT_TRUE(WaitForSpoolerIdle(u"Stuck Printer", 60000)) << "the parent's thread goes on";
    EXPECT_EQ(script.endDocs, 1);
    ClosePrinter(printer);
}

// A job key whose lookup name no longer matches its name, and a job whose document name is a
// 0-byte value: the first is skipped with a debug line, the second is sent with an empty name.
TEST_F(Despooling, DamagedJobRecordsNeitherStopNorSpinTheQueue) {
    InstallPrinter(u"Card Printer", u"SCRIPT1:");
    std::optional<QueueLock> held = QueueLock::TryAcquire(u"Card Printer");
    ASSERT_TRUE(held.has_value());
    const DWORD misnamed = PrintDocument(u"Card Printer", u"Misnamed", "first");
    const DWORD unnamed = PrintDocument(u"Card Printer", u"Unnamed", "second");
    const std::u16string jobs =
        u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Card Printer\\Jobs\\";
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                            (jobs + platform::Utf8ToUtf16(std::to_string(unnamed))).c_str(), 0,
                            KEY_ALL_ACCESS, &key),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, u"Document", 0, REG_SZ, nullptr, 0), ERROR_SUCCESS);
    RegCloseKey(key);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(platform::RegistryDatabasePath().c_str(), &db), SQLITE_OK);
    const std::string misname =
        "UPDATE keys SET folded = X'5800' WHERE name = X'" + HexOfDigits(misnamed) +
        "' AND parent IN (SELECT id FROM keys WHERE name = X'4A006F0062007300')";  // "Jobs"
    EXPECT_EQ(sqlite3_exec(db, misname.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    std::vector<std::u16string> debug;
    platform::SetDebugOutputSink([&](const std::u16string& line) { debug.push_back(line); });
    held.reset();
    EXPECT_TRUE(WaitForSpoolerIdle(u"Card Printer", 60000));
    platform::SetDebugOutputSink(nullptr);
    EXPECT_EQ(script.startDocs, 1);
    EXPECT_EQ(script.jobId, unnamed);
    EXPECT_EQ(script.documentName, u"");
    EXPECT_EQ(script.received, "second");
    ASSERT_FALSE(debug.empty());
    EXPECT_NE(debug.front().find(u"damaged lookup name"), std::u16string::npos);
}

}  // namespace
