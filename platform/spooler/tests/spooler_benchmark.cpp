// What a print job costs the spooler, against writing the same bytes to a file with fsync on
// the same disk: jobs of 10 KB from one writer and from four writer processes at once, jobs of
// 5 MB, and draining queues of 10, 100 and 1,000 jobs (the time per job should not grow with
// the queue). The engine runs in this process, on the benchmark's private root. Times are wall
// times: most of a job's cost is waiting for the disk.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <platform_extensions.h>
#include <windows.h>
#include <winspool.h>

#include "benchmark_ratio.h"
#include "temp_root.h"
#include "test_printer.h"

namespace {

using testing_support::Compare;
using testing_support::Measure;

constexpr char16_t kPrinter[] = u"Bench Printer";
constexpr size_t kSmallJob = 10 * 1024;
constexpr size_t kLargeJob = 5 * 1024 * 1024;
constexpr int kWriterProcesses = 4;
constexpr int kJobsPerWriter = 8;
constexpr int kQueueLengths[] = {10, 100, 1000};
constexpr DWORD kDrainPatienceMs = 30 * 60 * 1000;

std::filesystem::path OutputFolder() {
    return testing_support::TestRoot() / "c" / "out";
}

void InstallBenchPrinter() {
    CreateDirectoryW(u"C:\\", nullptr);
    CreateDirectoryW(u"C:\\out", nullptr);
    testing_support::InstallTestPrinter(
        {kPrinter, u"Test Driver", u"C:\\out\\bench.prn", u"absent.dll", u"absent.dll", {}, 0});
}

// One job of the bytes; paused ones wait in the queue. Its id, 0 when it failed.
DWORD PrintJob(HANDLE printer, const std::vector<BYTE>& bytes, bool paused = false) {
    std::u16string document = u"Bench";
    DOC_INFO_1W doc{document.data(), nullptr, nullptr};
    const DWORD jobId = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&doc));
    if (jobId == 0 || (paused && !SetJobW(printer, jobId, 0, nullptr, JOB_CONTROL_PAUSE)))
        return 0;
    DWORD written = 0;
    const bool done = StartPagePrinter(printer) &&
                      WritePrinter(printer, const_cast<BYTE*>(bytes.data()),
                                   static_cast<DWORD>(bytes.size()), &written) &&
                      EndPagePrinter(printer) && EndDocPrinter(printer);
    return done ? jobId : 0;
}

// The baseline's job: the bytes in a file of their own, synced.
bool WriteSynced(const std::filesystem::path& file, const std::vector<BYTE>& bytes) {
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written =
        write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
        fsync(fd) == 0;
    return close(fd) == 0 && written;
}

void WaitUntilSent(benchmark::State& state) {
    if (!platform::spooler::WaitForSpoolerIdle(kPrinter, kDrainPatienceMs))
        state.SkipWithError("the queue was not sent");
}

// After the timed loop: the run's jobs are sent before the next run starts.
void AfterTheRunWaitUntilSent(benchmark::State& state) {
    if (!state.error_occurred())
        WaitUntilSent(state);
}

void Failed(benchmark::State& state, const std::string& what) {
    state.SkipWithError((what + " (error " + std::to_string(GetLastError()) + ")").c_str());
}

void JobsThroughSpooler(benchmark::State& state) {
    const std::vector<BYTE> bytes(static_cast<size_t>(state.range(0)), 'j');
    HANDLE printer = testing_support::OpenTestPrinter(kPrinter);
    for (auto _ : state) {
        if (PrintJob(printer, bytes) == 0)
            Failed(state, "the job was not spooled");
    }
    AfterTheRunWaitUntilSent(state);
    ClosePrinter(printer);
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void JobsWithFsync(benchmark::State& state) {
    const std::vector<BYTE> bytes(static_cast<size_t>(state.range(0)), 'j');
    int job = 0;
    for (auto _ : state) {
        if (!WriteSynced(OutputFolder() / ("baseline-" + std::to_string(++job % 16)), bytes))
            state.SkipWithError("the file was not written");
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Runs `writeJobs` in each of the writer processes at once; false when one failed.
template <typename WriteJobs>
bool InWriterProcesses(const WriteJobs& writeJobs) {
    std::vector<pid_t> writers;
    for (int writer = 0; writer < kWriterProcesses; ++writer) {
        const pid_t pid = fork();
        if (pid == 0)
            _exit(writeJobs(writer) ? 0 : 1);
        writers.push_back(pid);
    }
    bool allWritten = true;
    for (const pid_t pid : writers) {
        int status = 0;
        allWritten &=
            waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return allWritten;
}

// Each iteration: every writer process puts its jobs in the queue.
void WriterProcessesThroughSpooler(benchmark::State& state) {
    const std::vector<BYTE> bytes(kSmallJob, 'j');
    for (auto _ : state) {
        const bool written = InWriterProcesses([&](int) {
            HANDLE printer = nullptr;
            std::u16string name = kPrinter;
            if (!OpenPrinterW(name.data(), &printer, nullptr))
                return false;
            bool done = true;
            for (int job = 0; job < kJobsPerWriter; ++job)
                done &= PrintJob(printer, bytes) != 0;
            return ClosePrinter(printer) && done;
        });
        if (!written)
            state.SkipWithError("a writer failed");
    }
    AfterTheRunWaitUntilSent(state);
}

void WriterProcessesWithFsync(benchmark::State& state) {
    const std::vector<BYTE> bytes(kSmallJob, 'j');
    for (auto _ : state) {
        const bool written = InWriterProcesses([&](int writer) {
            bool done = true;
            for (int job = 0; job < kJobsPerWriter; ++job) {
                const std::string name =
                    "baseline-" + std::to_string(writer) + "-" + std::to_string(job);
                done &= WriteSynced(OutputFolder() / name, bytes);
            }
            return done;
        });
        if (!written)
            state.SkipWithError("a writer failed");
    }
}

// Queues paused jobs, then times resuming them and sending them all; reported per job.
void DrainQueue(benchmark::State& state) {
    const auto length = static_cast<int>(state.range(0));
    const std::vector<BYTE> bytes(kSmallJob, 'j');
    HANDLE printer = testing_support::OpenTestPrinter(kPrinter);
    for (auto _ : state) {
        std::vector<DWORD> jobs;
        for (int job = 0; job < length; ++job)
            jobs.push_back(PrintJob(printer, bytes, true));
        const auto start = std::chrono::steady_clock::now();
        for (const DWORD job : jobs) {
            if (job == 0 || !SetJobW(printer, job, 0, nullptr, JOB_CONTROL_RESUME))
                state.SkipWithError("a job was not queued");
        }
        WaitUntilSent(state);
        const std::chrono::duration<double> drained = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(drained.count() / length);
    }
    ClosePrinter(printer);
}

void RegisterBenchmarks() {
    for (const auto& [name, size] : {std::pair{"10 KB", kSmallJob}, {"5 MB", kLargeJob}}) {
        const std::string spooler = std::string("job ") + name;
        const std::string baseline = std::string("fsync ") + name;
        Measure(spooler, JobsThroughSpooler)->Arg(static_cast<int64_t>(size))->UseRealTime();
        Measure(baseline, JobsWithFsync)->Arg(static_cast<int64_t>(size))->UseRealTime();
        const std::string size_ = std::to_string(size);
        Compare(spooler + ", 1 writer", spooler + "/" + size_ + "/real_time",
                baseline + "/" + size_ + "/real_time", testing_support::Clock::Wall);
    }

    Measure("jobs 10 KB, 4 writer processes", WriterProcessesThroughSpooler)->UseRealTime();
    Measure("fsync 10 KB, 4 writer processes", WriterProcessesWithFsync)->UseRealTime();
    Compare("job 10 KB, 4 writer processes", "jobs 10 KB, 4 writer processes/real_time",
            "fsync 10 KB, 4 writer processes/real_time", testing_support::Clock::Wall);

    benchmark::internal::Benchmark* drain = Measure("drain, per job", DrainQueue);
    for (const int length : kQueueLengths)
        drain->Arg(length);
    drain->UseManualTime()->Iterations(1);
    for (size_t step = 1; step < std::size(kQueueLengths); ++step) {
        const std::string longer = std::to_string(kQueueLengths[step]);
        const std::string shorter = std::to_string(kQueueLengths[step - 1]);
        Compare("drain per job, " + longer + " / " + shorter + " jobs",
                "drain, per job/" + longer + "/iterations:1/manual_time",
                "drain, per job/" + shorter + "/iterations:1/manual_time",
                testing_support::Clock::Wall);
    }
}

}  // namespace

int main(int argc, char** argv) {
    testing_support::TestRoot();
    InstallBenchPrinter();
    RegisterBenchmarks();
    return testing_support::RunMeasurements(argc, argv);
}
