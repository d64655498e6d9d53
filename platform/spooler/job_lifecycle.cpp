#include "spooler/job_lifecycle.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <platform_extensions.h>
#include <platform_test_controls.h>
#include <windows.h>
#include <winspool.h>

#include "base/clock.h"
#include "files/system_errors.h"
#include "spooler/despooler.h"
#include "spooler/engine_activity.h"
#include "spooler/job_output_files.h"
#include "spooler/job_queue.h"
#include "spooler/spool_files.h"

namespace platform::spooler {
namespace {

std::u16string UserName(DWORD uid) {
    passwd entry{};
    passwd* found = nullptr;
    char buffer[1024];
    if (getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr) {
        return Utf8ToUtf16(found->pw_name);
    }
    return Utf8ToUtf16(std::to_string(uid));
}

std::u16string MachineName() {
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    return u"\\\\" + Utf8ToUtf16(host);
}

JobRecord NewRecord(const service::Caller& caller, const OpenPrinter& open,
                    const PrinterRecord& printer, const JobDocument& doc) {
    JobRecord job;
    job.document = doc.name;
    job.outputFile = doc.outputFile;
    job.datatype = !doc.datatype.empty()    ? doc.datatype
                   : !open.datatype.empty() ? open.datatype
                                            : printer.datatype;
    job.ownerUid = caller.uid;
    job.userName = UserName(job.ownerUid);
    job.notifyName = job.userName;
    job.machineName = MachineName();
    job.status = JOB_STATUS_SPOOLING;
    job.priority = printer.defaultPriority != 0 ? printer.defaultPriority : DEF_PRIORITY;
    GetSystemTime(&job.submitted);
    job.writer = CurrentWriter();
    job.devmode = !open.devmode.empty() ? open.devmode : printer.devmode;
    return job;
}

// Flushes the spool file and gives its length and stamp.
DWORD FlushSpoolFile(DWORD jobId, ULONGLONG& size, ULONGLONG& stamp) {
    Descriptor file;
    if (const DWORD status = OpenSpoolFile(jobId, file); status != ERROR_SUCCESS)
        return status;
    struct stat status {};
    if (fsync(file.get()) != 0 || fstat(file.get(), &status) != 0)
        return ErrorFromErrno(errno);
    size = static_cast<ULONGLONG>(status.st_size);
    stamp = SpoolFileStamp(status);
    return ERROR_SUCCESS;
}

}  // namespace

bool IsSupportedDatatype(std::u16string_view datatype) {
    return _wcsicmp(std::u16string(datatype).c_str(), u"RAW") == 0;
}

DWORD CreateJob(const service::Caller& caller, const OpenPrinter& open,
                const PrinterRecord& printer, const JobDocument& doc, Descriptor outputFile,
                DWORD& jobId, Descriptor& spoolFile) {
    JobRecord job = NewRecord(caller, open, printer, doc);
    if (!IsSupportedDatatype(job.datatype))
        return ERROR_INVALID_DATATYPE;
    if (const DWORD status = EnsureSpoolDirectory(); status != ERROR_SUCCESS)
        return status;
    if (const DWORD status = AddJobRecord(printer.name, job); status != ERROR_SUCCESS)
        return status;
    if (const DWORD status = CreateSpoolFile(job.id, spoolFile); status != ERROR_SUCCESS) {
        RemoveJob(printer.name, job.id);
        return status;
    }
    KeepOutputFile(job.id, std::move(outputFile));
    jobId = job.id;
    NoteEngineChange();
    return ERROR_SUCCESS;
}

DWORD CompleteJob(const std::u16string& printer, DWORD jobId) {
    ULONGLONG size = 0;
    ULONGLONG stamp = 0;
    const DWORD flushed = FlushSpoolFile(jobId, size, stamp);
    if (flushed == ERROR_SPOOL_FILE_NOT_FOUND || flushed == ERROR_INVALID_DATA)
        RemoveJob(printer, jobId);
    if (flushed != ERROR_SUCCESS)
        return flushed;
    const DWORD status = ChangeJob(printer, jobId, [&](JobRecord& job) -> DWORD {
        job.status &= ~JOB_STATUS_SPOOLING;
        job.writer = {};
        job.spoolSize = size;
        job.spoolStamp = stamp;
        return ERROR_SUCCESS;
    });
    if (status != ERROR_SUCCESS)
        return status;
    NoteEngineChange();
    StartDespooling(printer);
    return ERROR_SUCCESS;
}

DWORD DeleteJob(const std::u16string& printer, DWORD jobId) {
    const Removal removal = MarkJobDeleting(printer, jobId);
    if (removal == Removal::Missing)
        return ERROR_INVALID_PARAMETER;
    if (removal == Removal::Now)
        RemoveJob(printer, jobId);
    NoteEngineChange();
    return ERROR_SUCCESS;
}

void DropUnfinishedJobs(OpenPrinter& open) {
    std::lock_guard lock(open.mutex);
    if (open.document) {
        RemoveJob(open.printerName, open.document->jobId);
        open.document.reset();
    }
    for (const DWORD jobId : open.addedJobs)
        RemoveJob(open.printerName, jobId);
    open.addedJobs.clear();
    NoteEngineChange();
}

}  // namespace platform::spooler
