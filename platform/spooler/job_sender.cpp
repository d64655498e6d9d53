#include "spooler/job_sender.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include <platform_test_controls.h>
#include <windows.h>
#include <winspool.h>

#include "base/clock.h"
#include "service/service_link.h"
#include "spooler/engine_activity.h"
#include "spooler/job_output_files.h"
#include "spooler/job_queue.h"
#include "spooler/printer_ports.h"
#include "spooler/spool_files.h"

namespace platform::spooler {
namespace {

constexpr size_t kPieceSize = 64 * 1024;
constexpr DWORD kPausedPollMs = 1000;  // a job paused while printing, resumed by another process

enum class Outcome { Continue, Sent, Deleted, Restarted, Stopped, Damaged, Resend };

// Why a job can never be printed, as its status text tells the user.
struct JobFailure {
    DWORD error;
    const char16_t* text;
};

constexpr JobFailure kSpoolFileMissing{
    ERROR_SPOOL_FILE_NOT_FOUND, u"The spool file of this job is missing; it cannot be printed."};
constexpr JobFailure kSpoolFileReplaced{
    ERROR_INVALID_DATA, u"The spool file of this job was replaced; it cannot be printed."};
constexpr JobFailure kSpoolFileTruncated{
    ERROR_INVALID_DATA,
    u"The spool file of this job is shorter than when it was spooled; it cannot be printed."};
constexpr JobFailure kOutputFileClosed{
    ERROR_FILE_INVALID,
    u"The output file of this job was closed when the spooler stopped; print the document "
    u"again."};

class JobSender {
public:
    JobSender(const PrinterRecord& printer, const JobRecord& job, int spoolFile,
              std::shared_ptr<MonitorPort>& port, const std::atomic<bool>& stopping)
        : printer_(printer), job_(job), spoolFile_(spoolFile), port_(port), stopping_(stopping) {}

    // Sends the job once; when the port cannot finish it, again from its start after a wait.
    Outcome Send() {
        for (;;) {
            Outcome outcome = StartDocument();
            if (outcome != Outcome::Continue)
                return outcome;
            outcome = SendSpoolFile();
            const bool ended = port_->EndDoc();
            if (outcome != Outcome::Sent || ended)
                return outcome;
            outcome = WaitBeforeRetry();
            if (outcome != Outcome::Continue)
                return outcome;
            ShowRestart();
            lseek(spoolFile_, 0, SEEK_SET);
        }
    }

private:
    // Why sending must stop, waiting while the job is paused; Continue when it goes on.
    Outcome Check() {
        for (;;) {
            if (stopping_)
                return Outcome::Stopped;
            const auto job = LoadJobProgress(printer_.name, job_.id);
            if (!job || (job->status & JOB_STATUS_DELETING))
                return Outcome::Deleted;
            if (job->restarts != job_.restarts)
                return Outcome::Restarted;
            if (!(job->status & JOB_STATUS_PAUSED))
                return Outcome::Continue;
            EngineSleepUntil(GetTickCount64() + kPausedPollMs);
        }
    }

    void ShowStatus(DWORD set, DWORD clear) {
        ChangeJob(printer_.name, job_.id, [&](JobRecord& job) {
            job.status = (job.status | set) & ~clear;
            return ERROR_SUCCESS;
        });
        NoteEngineChange();
    }

    void ShowError(bool error) {
        if (error == showsError_)
            return;
        showsError_ = error;
        ShowStatus(error ? JOB_STATUS_ERROR : 0, error ? 0 : JOB_STATUS_ERROR);
    }

    void ShowRestart() { ShowStatus(JOB_STATUS_RESTART, 0); }

    Outcome WaitBeforeRetry() {
        const ULONGLONG deadline = GetTickCount64() + kPortRetryDelayMs;
        ShowError(true);
        for (;;) {
            const Outcome outcome = Check();
            if (outcome != Outcome::Continue || GetTickCount64() >= deadline)
                return outcome;
            EngineSleepUntil(deadline);
        }
    }

    Outcome StartDocument() {
        std::u16string document = job_.document;
        std::u16string outputFile = job_.outputFile;
        std::u16string datatype = job_.datatype;
        const DOC_INFO_1W doc{document.data(), outputFile.empty() ? nullptr : outputFile.data(),
                              datatype.data()};
        for (;;) {
            const Outcome outcome = Check();
            if (outcome != Outcome::Continue)
                return outcome;
            if (!port_)
                port_ = PrinterPort(printer_);
            if (port_ && port_->StartDoc(printer_.name, job_.id, doc))
                return Outcome::Continue;
            const Outcome retry = WaitBeforeRetry();
            if (retry != Outcome::Continue)
                return retry;
        }
    }

    // Sends bytes, again with the rest after a short write. After a failed write the printer
    // may have lost what it had (a new connection is a new job to it): after a wait the whole
    // job goes again from its start, in the same document.
    Outcome SendPiece(const BYTE* data, DWORD size) {
        DWORD sent = 0;
        while (sent < size) {
            const Outcome outcome = Check();
            if (outcome != Outcome::Continue)
                return outcome;
            DWORD written = 0;
            if (port_->Write(data + sent, size - sent, written) && written > 0) {
                sent += std::min(written, size - sent);
                ShowError(false);
                continue;
            }
            const Outcome retry = WaitBeforeRetry();
            return retry != Outcome::Continue ? retry : Outcome::Resend;
        }
        return Outcome::Continue;
    }

    // Sends the job's bytes as they were when it was complete: its length then, no more.
    Outcome SendSpoolFile() {
        std::vector<BYTE> piece(kPieceSize);
        for (ULONGLONG left = job_.spoolSize; left > 0;) {
            const ssize_t size =
                read(spoolFile_, piece.data(), std::min<ULONGLONG>(left, kPieceSize));
            if (size == 0)
                return Outcome::Damaged;  // cut short while it was being sent
            if (size < 0) {
                const Outcome retry = errno == EINTR ? Outcome::Continue : WaitBeforeRetry();
                if (retry != Outcome::Continue)
                    return retry;
                continue;
            }
            const Outcome outcome = SendPiece(piece.data(), static_cast<DWORD>(size));
            if (outcome == Outcome::Resend) {
                ShowRestart();
                lseek(spoolFile_, 0, SEEK_SET);
                left = job_.spoolSize;
                continue;
            }
            if (outcome != Outcome::Continue)
                return outcome;
            left -= static_cast<ULONGLONG>(size);
        }
        return Outcome::Sent;
    }

    const PrinterRecord& printer_;
    const JobRecord& job_;
    const int spoolFile_;
    std::shared_ptr<MonitorPort>& port_;
    const std::atomic<bool>& stopping_;
    bool showsError_ = false;
};

// The job's spool file, as it was when the job was complete; else why the job fails.
const JobFailure* OpenWholeSpoolFile(const JobRecord& job, Descriptor& file) {
    const DWORD status = OpenSpoolFile(job.id, file);
    if (status == ERROR_SPOOL_FILE_NOT_FOUND)
        return &kSpoolFileMissing;
    struct stat now {};
    if (status != ERROR_SUCCESS || fstat(file.get(), &now) != 0)
        return &kSpoolFileReplaced;
    if (static_cast<ULONGLONG>(now.st_size) < job.spoolSize)
        return &kSpoolFileTruncated;
    if (SpoolFileStamp(now) != job.spoolStamp)
        return &kSpoolFileReplaced;
    return nullptr;
}

// A job spooled with an output file before this engine started: the service cannot reach the
// file again, since it never opens a client's path itself.
bool LostOutputFile(const JobRecord& job) {
    return !job.outputFile.empty() && service::HostsEngine() && !OutputFileOf(job.id);
}

// The job can never be printed: it shows so, and stays until the user deletes it.
void FailJob(const std::u16string& printer, DWORD jobId, const JobFailure& failure) {
    ChangeJob(printer, jobId, [&](JobRecord& job) {
        job.status =
            (job.status & ~JOB_STATUS_PRINTING) | JOB_STATUS_ERROR | JOB_STATUS_BLOCKED_DEVQ;
        job.statusText = failure.text;
        job.failure = failure.error;
        return ERROR_SUCCESS;
    });
}

// The printer has the job: before anything else the job is marked printed, durably, so that
// it is never sent again; then it goes, unless the printer keeps printed jobs.
void FinishPrinted(const PrinterRecord& printer, DWORD jobId) {
    bool deleting = false;
    ChangeJob(printer.name, jobId, [&](JobRecord& job) {
        deleting = (job.status & JOB_STATUS_DELETING) != 0;
        job.status = (job.status & ~(JOB_STATUS_PRINTING | JOB_STATUS_ERROR | JOB_STATUS_RESTART |
                                     JOB_STATUS_COMPLETE)) |
                     JOB_STATUS_PRINTED;
        job.pagesPrinted = job.totalPages;
        return ERROR_SUCCESS;
    });
    if (deleting || !(printer.attributes & PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS))
        RemoveJob(printer.name, jobId);
}

// The port has the job. Through a language monitor it is printed once the monitor reports its
// last page ejected (often already within EndDocPort); until then it is complete, sent and
// never sent again.
void FinishSent(const PrinterRecord& printer, DWORD jobId, bool waitsForEjection) {
    bool ejected = !waitsForEjection;
    if (waitsForEjection) {
        ChangeJob(printer.name, jobId, [&](JobRecord& job) {
            ejected = (job.status & JOB_STATUS_PRINTED) != 0;
            if (!ejected) {
                job.status =
                    (job.status & ~(JOB_STATUS_PRINTING | JOB_STATUS_ERROR | JOB_STATUS_RESTART)) |
                    JOB_STATUS_COMPLETE;
            }
            return ERROR_SUCCESS;
        });
    }
    if (ejected)
        FinishPrinted(printer, jobId);
}

// The job goes back into the queue to be sent again from its start, and shows it.
void Requeue(const std::u16string& printer, DWORD jobId) {
    ChangeJob(printer, jobId, [](JobRecord& job) -> DWORD {
        job.status = (job.status & ~(JOB_STATUS_PRINTING | JOB_STATUS_ERROR)) | JOB_STATUS_RESTART;
        job.pagesPrinted = 0;
        return ERROR_SUCCESS;
    });
}

void Finish(const PrinterRecord& printer, DWORD jobId, Outcome outcome, bool waitsForEjection) {
    switch (outcome) {
        case Outcome::Sent:
            FinishSent(printer, jobId, waitsForEjection);
            break;
        case Outcome::Deleted:
            RemoveJob(printer.name, jobId);
            break;
        case Outcome::Damaged:
            FailJob(printer.name, jobId, kSpoolFileTruncated);
            break;
        default:
            Requeue(printer.name, jobId);
            break;
    }
    NoteEngineChange();
}

}  // namespace

void SendJob(const PrinterRecord& printer, DWORD jobId, std::shared_ptr<MonitorPort>& port,
             const std::atomic<bool>& stopping) {
    JobRecord job;
    const DWORD marked = ChangeJob(printer.name, jobId, [&](JobRecord& record) {
        record.status = (record.status | JOB_STATUS_PRINTING) & ~JOB_STATUS_ERROR;
        job = record;
        return ERROR_SUCCESS;
    });
    if (marked != ERROR_SUCCESS)
        return;
    NoteEngineChange();
    Descriptor spoolFile;
    const JobFailure* failure = OpenWholeSpoolFile(job, spoolFile);
    if (failure == nullptr && LostOutputFile(job))
        failure = &kOutputFileClosed;
    if (failure != nullptr) {
        FailJob(printer.name, jobId, *failure);
        NoteEngineChange();
        return;
    }
    const Outcome outcome = JobSender(printer, job, spoolFile.get(), port, stopping).Send();
    Finish(printer, jobId, outcome, port && port->ThroughLanguageMonitor());
}

void NoteLastPageEjected(const std::u16string& printerName, DWORD jobId) {
    bool sent = false;
    ChangeJob(printerName, jobId, [&](JobRecord& job) {
        sent = (job.status & JOB_STATUS_COMPLETE) != 0;
        if (job.status & (JOB_STATUS_PRINTING | JOB_STATUS_COMPLETE))
            job.status |= JOB_STATUS_PRINTED;
        return ERROR_SUCCESS;
    });
    if (const auto printer = sent ? LoadPrinter(printerName) : std::nullopt)
        FinishPrinted(*printer, jobId);
}

}  // namespace platform::spooler
