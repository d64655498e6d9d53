#include "spooler/job_lifecycle.h"

#include <fcntl.h>
#include <pwd.h>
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
#include "spooler/job_queue.h"
#include "spooler/printer_access.h"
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

JobRecord NewRecord(const OpenPrinter& open, const PrinterRecord& printer, const JobDocument& doc) {
    JobRecord job;
    job.document = doc.name;
    job.outputFile = doc.outputFile;
    job.datatype = !doc.datatype.empty()    ? doc.datatype
                   : !open.datatype.empty() ? open.datatype
                                            : printer.datatype;
    job.ownerUid = CallerUid();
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

}  // namespace

bool IsSupportedDatatype(std::u16string_view datatype) {
    return _wcsicmp(std::u16string(datatype).c_str(), u"RAW") == 0;
}

DWORD CreateJob(const OpenPrinter& open, const PrinterRecord& printer, const JobDocument& doc,
                DWORD& jobId, int& fd) {
    JobRecord job = NewRecord(open, printer, doc);
    if (!IsSupportedDatatype(job.datatype))
        return ERROR_INVALID_DATATYPE;
    if (const DWORD status = EnsureSpoolDirectory(); status != ERROR_SUCCESS)
        return status;
    if (const DWORD status = AddJobRecord(printer.name, job); status != ERROR_SUCCESS) {
        return status;
    }
    const auto path = SpoolFileHostPath(job.id);
    fd = path ? ::open(path->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666) : -1;
    if (fd < 0) {
        const DWORD error = path ? ErrorFromErrno(errno) : ERROR_PATH_NOT_FOUND;
        RemoveJobRecord(printer.name, job.id);
        return error;
    }
    jobId = job.id;
    NoteEngineChange();
    return ERROR_SUCCESS;
}

DWORD CompleteJob(const std::u16string& printer, DWORD jobId) {
    const auto path = SpoolFileHostPath(jobId);
    const int fd = path ? ::open(path->c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (fd < 0) {
        RemoveJob(printer, jobId);
        return ERROR_SPOOL_FILE_NOT_FOUND;
    }
    const bool flushed = fsync(fd) == 0;
    const DWORD flushError = flushed ? ERROR_SUCCESS : ErrorFromErrno(errno);
    close(fd);
    if (!flushed)
        return flushError;
    const DWORD status = ChangeJob(printer, jobId, [](JobRecord& job) -> DWORD {
        job.status &= ~JOB_STATUS_SPOOLING;
        job.writer = {};
        return ERROR_SUCCESS;
    });
    if (status != ERROR_SUCCESS)
        return status;
    NoteEngineChange();
    StartDespooling(printer);
    return ERROR_SUCCESS;
}

DWORD DeleteJob(const std::u16string& printer, DWORD jobId) {
    const Removal removal = RemoveOrMarkJob(printer, jobId);
    if (removal == Removal::Missing)
        return ERROR_INVALID_PARAMETER;
    if (removal == Removal::Removed)
        DeleteSpoolFile(jobId);
    NoteEngineChange();
    return ERROR_SUCCESS;
}

}  // namespace platform::spooler
