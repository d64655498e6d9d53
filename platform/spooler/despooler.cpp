#include "spooler/despooler.h"

#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include <platform_extensions.h>
#include <windows.h>
#include <winspool.h>

#include "base/clock.h"
#include "base/process_thread.h"
#include "spooler/engine_activity.h"
#include "spooler/folded_less.h"
#include "spooler/job_queue.h"
#include "spooler/job_sender.h"
#include "spooler/printer_ports.h"
#include "spooler/queue_lock.h"
#include "spooler/spool_files.h"

namespace platform::spooler {
namespace {

struct PrinterRun {
    ProcessThread thread;
    bool running = false;
    bool again = false;  // asked to look at the queue once more before ending
};

struct Despooler {
    std::mutex mutex;
    std::map<std::u16string, PrinterRun, FoldedLess> runs;
    std::atomic<bool> stopping = false;
    int stopEvent = eventfd(0, EFD_CLOEXEC);  // readable once stopping: ends waits for locks
};

void StopAtExit();
Despooler& TheDespooler();

// The threads survive a fork in the parent; the child has none of them and runs its own.
void RegisterForkHandlers() {
    pthread_atfork([] { TheDespooler().mutex.lock(); }, [] { TheDespooler().mutex.unlock(); },
                   [] {
                       Despooler& despooler = TheDespooler();
                       for (auto& [name, run] : despooler.runs)
                           run = {};
                       close(despooler.stopEvent);  // the parent's: its stop is not ours
                       despooler.stopEvent = eventfd(0, EFD_CLOEXEC);
                       despooler.mutex.unlock();
                   });
}

// Never destroyed: at exit, StopAtExit ends the threads first. The clock that the threads use
// is made before, so that it is destroyed after, and its fork handlers run after ours.
Despooler& TheDespooler() {
    static Despooler* despooler = [] {
        GetTickCount64();
        NotifyClockWaiters();
        std::atexit(StopAtExit);
        RegisterForkHandlers();
        return new Despooler;
    }();
    return *despooler;
}

void StopAtExit() {
    StopEngine();
}

// Spool files that no job has (their job's removal was cut short) go. A job is recorded before
// its spool file is made, so the files are listed first: a job spooled meanwhile is known.
void SweepOrphanSpoolFiles() {
    const std::vector<DWORD> files = SpoolFileIds();
    const std::optional<std::set<DWORD>> known = KnownJobIds();
    if (!known)
        return;
    for (const DWORD id : files) {
        if (!known->contains(id))
            DeleteSpoolFile(id);
    }
}

// A job printed or deleted whose removal was cut short: the despooler taking the queue removes it.
bool IsLeftToRemove(const PrinterRecord& printer, const JobRecord& job) {
    const bool keeps = (printer.attributes & PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS) != 0;
    return (job.status & JOB_STATUS_DELETING) || ((job.status & JOB_STATUS_PRINTED) && !keeps);
}

// Taking the queue, the despooler finishes what one before it (in a process that ended or died)
// left: jobs marked printed or deleted go, and jobs left printing were cut short while sending:
// they are sent again from their start, and show it.
void TakeOverQueue(const PrinterRecord& printer) {
    for (const JobRecord& job : LoadJobs(printer.name)) {
        if (IsLeftToRemove(printer, job)) {
            RemoveJob(printer.name, job.id);
        } else if (job.status & JOB_STATUS_PRINTING) {
            ChangeJob(printer.name, job.id, [](JobRecord& record) -> DWORD {
                record.status = (record.status & ~(JOB_STATUS_PRINTING | JOB_STATUS_ERROR)) |
                                JOB_STATUS_RESTART;
                record.pagesPrinted = 0;
                return ERROR_SUCCESS;
            });
        }
    }
    SweepOrphanSpoolFiles();
    NoteEngineChange();
}

// A printer whose port is offline (SetPort) starts no new job until it is back.
bool IsHeld(const PrinterRecord& printer) {
    return (printer.status & PRINTER_STATUS_OFFLINE) != 0;
}

void SendQueue(const std::u16string& printerName, const std::atomic<bool>& stopping) {
    if (const auto printer = LoadPrinter(printerName))
        TakeOverQueue(*printer);
    std::shared_ptr<MonitorPort> port;
    while (!stopping) {
        const auto printer = LoadPrinter(printerName);
        const bool sends = printer && !IsHeld(*printer);
        const auto next = sends ? NextJobToSend(ReviewedJobs(printerName)) : std::nullopt;
        if (!next)
            break;
        SendJob(*printer, next->id, port, stopping);
    }
}

bool HasJobLeftToSend(const std::u16string& printerName) {
    for (const JobRecord& job : ReviewedJobs(printerName)) {
        if (IsLeftToSend(job)) {
            const auto printer = LoadPrinter(printerName);
            return printer && !IsHeld(*printer);
        }
    }
    return false;
}

// Jobs to send, or a removal left unfinished by a despooler that died. Waits ask this again
// and again: the printer is read only for a job whose removal depends on it.
bool HasWorkLeft(const std::u16string& printerName) {
    std::optional<PrinterRecord> printer;
    for (const JobRecord& job : ReviewedJobs(printerName)) {
        if (!printer && IsLeftToSend(job))
            printer = LoadPrinter(printerName);
        if (IsLeftToSend(job) && printer && !IsHeld(*printer))
            return true;
        if (!printer && (job.status & (JOB_STATUS_PRINTED | JOB_STATUS_DELETING)))
            printer = LoadPrinter(printerName);
        if (printer && IsLeftToRemove(*printer, job))
            return true;
    }
    return false;
}

// Sends the queue once the lock is this thread's: while another process holds it, the thread
// sleeps until the holder lets go, then sends what the holder left.
void DespoolPrinter(const std::u16string& printerName, EngineWork) {
    Despooler& despooler = TheDespooler();
    for (;;) {
        bool sent = false;
        if (auto lock = QueueLock::AcquireWhenFree(printerName, despooler.stopEvent)) {
            SendQueue(printerName, despooler.stopping);
            sent = true;
        }
        // Jobs finished while the lock was being released are this thread's to send.
        const bool workLeft = sent && !despooler.stopping && HasJobLeftToSend(printerName);
        std::lock_guard lock(despooler.mutex);
        PrinterRun& run = despooler.runs[printerName];
        if (despooler.stopping || (!workLeft && !run.again)) {
            run.running = false;
            return;
        }
        run.again = false;
    }
}

}  // namespace

void StartDespooling(const std::u16string& printerName) {
    Despooler& despooler = TheDespooler();
    std::lock_guard lock(despooler.mutex);
    if (despooler.stopping)
        return;
    PrinterRun& run = despooler.runs[printerName];
    if (run.running) {
        run.again = true;
        return;
    }
    run.thread.Join();  // a thread that has ended
    run.running = true;
    run.thread = ProcessThread(DespoolPrinter, printerName, EngineWork());
}

bool IsDespooling(const std::u16string& printerName) {
    Despooler& despooler = TheDespooler();
    std::lock_guard lock(despooler.mutex);
    const auto run = despooler.runs.find(printerName);
    if (run == despooler.runs.end())
        return false;
    if (!run->second.running)
        run->second.thread.Join();  // a thread that has ended
    return run->second.running;
}

bool LookAtQueue(const std::u16string& printerName) {
    if (!HasWorkLeft(printerName))
        return true;
    StartDespooling(printerName);
    return false;
}

void StopEngine() {
    Despooler& despooler = TheDespooler();
    despooler.stopping = true;
    const uint64_t stop = 1;
    (void)!write(despooler.stopEvent, &stop, sizeof stop);
    EndEngineSleeps();
    std::vector<ProcessThread> threads;
    {
        std::lock_guard lock(despooler.mutex);
        for (auto& [name, run] : despooler.runs)
            threads.push_back(std::move(run.thread));
    }
    for (ProcessThread& thread : threads)
        thread.Join();
    CloseEveryPrinterPort();
}

}  // namespace platform::spooler
