#include "spooler/job_sender.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include <platform_test_controls.h>
#include <windows.h>
#include <winspool.h>

#include "base/clock.h"
#include "spooler/engine_activity.h"
#include "spooler/job_queue.h"
#include "spooler/spool_files.h"

namespace platform::spooler {
namespace {

constexpr size_t kPieceSize = 64 * 1024;
constexpr DWORD kPausedPollMs = 1000;  // a job paused while printing, resumed by another process

enum class Outcome { Continue, Sent, Deleted, Restarted, Stopped };

class JobSender {
public:
    JobSender(const PrinterRecord& printer, const JobRecord& job, int spoolFile,
              std::unique_ptr<MonitorPort>& port, const std::atomic<bool>& stopping)
        : printer_(printer), job_(job), spoolFile_(spoolFile), port_(port), stopping_(stopping) {}

    Outcome Send() {
        Outcome outcome = StartDocument();
        if (outcome != Outcome::Continue)
            return outcome;
        outcome = SendSpoolFile();
        port_->EndDoc();
        return outcome;
    }

private:
    // Why sending must stop, waiting while the job is paused; Continue when it goes on.
    Outcome Check() {
        for (;;) {
            if (stopping_)
                return Outcome::Stopped;
            const auto job = LoadJob(printer_.name, job_.id);
            if (!job || (job->status & JOB_STATUS_DELETING))
                return Outcome::Deleted;
            if (job->status & JOB_STATUS_RESTART)
                return Outcome::Restarted;
            if (!(job->status & JOB_STATUS_PAUSED))
                return Outcome::Continue;
            EngineSleepUntil(GetTickCount64() + kPausedPollMs);
        }
    }

    void ShowError(bool error) {
        if (error == showsError_)
            return;
        showsError_ = error;
        ChangeJob(printer_.name, job_.id, [&](JobRecord& job) {
            job.status = error ? job.status | JOB_STATUS_ERROR : job.status & ~JOB_STATUS_ERROR;
            return ERROR_SUCCESS;
        });
        NoteEngineChange();
    }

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
                port_ = OpenMonitorPort(printer_.portName);
            if (port_ && port_->StartDoc(printer_.name, job_.id, doc))
                return Outcome::Continue;
            const Outcome retry = WaitBeforeRetry();
            if (retry != Outcome::Continue)
                return retry;
        }
    }

    // Sends bytes, again with the rest after a short write, again after a wait after a failure.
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
            if (retry != Outcome::Continue)
                return retry;
        }
        return Outcome::Continue;
    }

    Outcome SendSpoolFile() {
        std::vector<BYTE> piece(kPieceSize);
        for (;;) {
            const ssize_t size = read(spoolFile_, piece.data(), piece.size());
            if (size == 0)
                return Outcome::Sent;
            if (size < 0) {
                const Outcome retry = errno == EINTR ? Outcome::Continue : WaitBeforeRetry();
                if (retry != Outcome::Continue)
                    return retry;
                continue;
            }
            const Outcome outcome = SendPiece(piece.data(), static_cast<DWORD>(size));
            if (outcome != Outcome::Continue)
                return outcome;
        }
    }

    const PrinterRecord& printer_;
    const JobRecord& job_;
    const int spoolFile_;
    std::unique_ptr<MonitorPort>& port_;
    const std::atomic<bool>& stopping_;
    bool showsError_ = false;
};

bool KeepAsPrinted(const std::u16string& printer, DWORD jobId) {
    return ChangeJob(printer, jobId, [](JobRecord& job) -> DWORD {
               if (job.status & JOB_STATUS_DELETING)
                   return ERROR_CANCELLED;
               job.status =
                   (job.status & ~(JOB_STATUS_PRINTING | JOB_STATUS_ERROR)) | JOB_STATUS_PRINTED;
               job.pagesPrinted = job.totalPages;
               return ERROR_SUCCESS;
           }) == ERROR_SUCCESS;
}

// The job after sending: kept as printed or removed, or back in the queue.
void Finish(const PrinterRecord& printer, DWORD jobId, Outcome outcome) {
    const bool keeps = (printer.attributes & PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS) != 0;
    if (outcome == Outcome::Sent) {
        if (!keeps || !KeepAsPrinted(printer.name, jobId))
            RemoveJob(printer.name, jobId);
    } else if (outcome == Outcome::Deleted) {
        RemoveJob(printer.name, jobId);
    } else {
        ChangeJob(printer.name, jobId, [](JobRecord& job) -> DWORD {
            job.status &= ~(JOB_STATUS_PRINTING | JOB_STATUS_RESTART | JOB_STATUS_ERROR);
            job.pagesPrinted = 0;
            return ERROR_SUCCESS;
        });
    }
    NoteEngineChange();
}

}  // namespace

void SendJob(const PrinterRecord& printer, DWORD jobId, std::unique_ptr<MonitorPort>& port,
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
    const auto path = SpoolFileHostPath(jobId);
    const int spoolFile = path ? open(path->c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (spoolFile < 0) {
        RemoveJob(printer.name, jobId);  // nothing left to print
        NoteEngineChange();
        return;
    }
    const Outcome outcome = JobSender(printer, job, spoolFile, port, stopping).Send();
    close(spoolFile);
    Finish(printer, jobId, outcome);
}

}  // namespace platform::spooler
