#include <unistd.h>

#include <platform_extensions.h>
#include <windows.h>
#include <winspool.h>

#include "spooler/despooler.h"
#include "spooler/engine_activity.h"
#include "spooler/info_buffer.h"
#include "spooler/job_info.h"
#include "spooler/job_lifecycle.h"
#include "spooler/job_queue.h"
#include "spooler/printer_access.h"
#include "spooler/printer_handles.h"
#include "spooler/spool_files.h"

using namespace platform;
using namespace platform::spooler;

namespace {

constexpr char16_t kAddedJobDocument[] = u"Local Downlevel Document";
// Status bits that port and language monitors report; the spooler keeps the others itself.
constexpr DWORD kReportedStatus = JOB_STATUS_ERROR | JOB_STATUS_OFFLINE | JOB_STATUS_PAPEROUT |
                                  JOB_STATUS_BLOCKED_DEVQ | JOB_STATUS_USER_INTERVENTION;

std::optional<PrinterRecord> PrinterOfHandle(const OpenPrinter& open) {
    auto printer = LoadPrinter(open.printerName);
    if (!printer)
        SetLastError(ERROR_INVALID_PRINTER_NAME);
    return printer;
}

DWORD AddJobInfoSize() {
    return static_cast<DWORD>(sizeof(ADDJOB_INFO_1W) + MaxSpoolFilePathChars() * sizeof(WCHAR));
}

// The job by its id alone, so that a look-up costs the same however long the queue is;
// nothing with ERROR_INVALID_PARAMETER when it is unknown.
std::optional<JobRecord> KnownJobOf(const std::u16string& printer, DWORD id) {
    auto job = ReviewedJob(printer, id);
    if (!job)
        SetLastError(ERROR_INVALID_PARAMETER);
    return job;
}

bool MayControl(const OpenPrinter& open, const JobRecord& job) {
    return job.ownerUid == CallerUid() || (open.access & PRINTER_ACCESS_ADMINISTER) != 0;
}

void SetIfGiven(std::u16string& field, LPCWSTR value) {
    if (value != nullptr)
        field = std::u16string(WideView(value));
}

// The fields of a JOB_INFO_1W or JOB_INFO_2W that SetJob takes.
template <typename Info>
DWORD TakeCommonFields(const Info& info, JobRecord& job) {
    if (info.pDatatype != nullptr && !IsSupportedDatatype(WideView(info.pDatatype))) {
        return ERROR_INVALID_DATATYPE;
    }
    if (info.Priority != NO_PRIORITY &&
        (info.Priority < MIN_PRIORITY || info.Priority > MAX_PRIORITY)) {
        return ERROR_INVALID_PRIORITY;
    }
    SetIfGiven(job.document, info.pDocument);
    SetIfGiven(job.datatype, info.pDatatype);
    SetIfGiven(job.statusText, info.pStatus);
    job.status = (job.status & ~kReportedStatus) | (info.Status & kReportedStatus);
    if (info.Priority != NO_PRIORITY)
        job.priority = info.Priority;
    job.totalPages = info.TotalPages;
    job.pagesPrinted = info.PagesPrinted;
    return ERROR_SUCCESS;
}

DWORD TakeJobInfo(DWORD level, const BYTE* info, JobRecord& job) {
    if (level == 1)
        return TakeCommonFields(*reinterpret_cast<const JOB_INFO_1W*>(info), job);
    const auto& info2 = *reinterpret_cast<const JOB_INFO_2W*>(info);
    SetIfGiven(job.notifyName, info2.pNotifyName);
    SetIfGiven(job.parameters, info2.pParameters);
    return TakeCommonFields(info2, job);
}

DWORD PositionOf(DWORD level, const BYTE* info) {
    if (level == 1)
        return reinterpret_cast<const JOB_INFO_1W*>(info)->Position;
    if (level == 2)
        return reinterpret_cast<const JOB_INFO_2W*>(info)->Position;
    return JOB_POSITION_UNSPECIFIED;
}

DWORD ChangeStatus(const std::u16string& printer, DWORD id, DWORD set, DWORD clear) {
    return ChangeJob(printer, id, [&](JobRecord& job) -> DWORD {
        job.status = (job.status | set) & ~clear;
        return ERROR_SUCCESS;
    });
}

// A restarted job is sent again from its start: at once when it was kept as printed, after
// the despooler stopped sending it when it is printing.
DWORD RestartJob(const std::u16string& printer, DWORD id) {
    return ChangeJob(printer, id, [](JobRecord& job) -> DWORD {
        if (job.status & JOB_STATUS_PRINTING) {
            job.status |= JOB_STATUS_RESTART;
        } else {
            job.status &= ~(JOB_STATUS_PRINTED | JOB_STATUS_ERROR);
            job.pagesPrinted = 0;
        }
        return ERROR_SUCCESS;
    });
}

DWORD RunCommand(const std::u16string& printer, DWORD id, DWORD command) {
    switch (command) {
        case 0:
        case JOB_CONTROL_SENT_TO_PRINTER:
        case JOB_CONTROL_LAST_PAGE_EJECTED:
            return ERROR_SUCCESS;
        case JOB_CONTROL_PAUSE:
            return ChangeStatus(printer, id, JOB_STATUS_PAUSED, 0);
        case JOB_CONTROL_RESUME:
            return ChangeStatus(printer, id, 0, JOB_STATUS_PAUSED);
        case JOB_CONTROL_RESTART:
            return RestartJob(printer, id);
        case JOB_CONTROL_CANCEL:
        case JOB_CONTROL_DELETE:
            return DeleteJob(printer, id);
        default:
            return ERROR_INVALID_PARAMETER;
    }
}

bool IsNotice(DWORD command) {
    return command == JOB_CONTROL_SENT_TO_PRINTER || command == JOB_CONTROL_LAST_PAGE_EJECTED;
}

}  // namespace

BOOL AddJobW(HANDLE handle, DWORD level, LPBYTE data, DWORD size, LPDWORD needed) try {
    const auto open = FindPrinterWith(handle, PRINTER_ACCESS_USE);
    if (!open)
        return FALSE;
    if (level != 1)
        return Fail(ERROR_INVALID_LEVEL);
    // The size does not depend on the id, so that the measuring call reports it exactly.
    if (needed != nullptr)
        *needed = AddJobInfoSize();
    if (data == nullptr || size < AddJobInfoSize())
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    const auto printer = PrinterOfHandle(*open);
    if (!printer)
        return FALSE;
    DWORD jobId = 0;
    int fd = -1;
    const DWORD status = CreateJob(*open, *printer, {kAddedJobDocument, u"", u""}, jobId, fd);
    if (status != ERROR_SUCCESS)
        return Fail(status);
    close(fd);
    {
        std::lock_guard lock(open->mutex);
        open->addedJobs.insert(jobId);
    }
    auto* info = reinterpret_cast<ADDJOB_INFO_1W*>(data);
    const std::u16string path = SpoolFilePath(jobId);
    info->Path = reinterpret_cast<LPWSTR>(data + sizeof(ADDJOB_INFO_1W));
    path.copy(info->Path, path.size());
    info->Path[path.size()] = 0;
    info->JobId = jobId;
    return TRUE;
}
EXPORT_GUARD(FALSE)

BOOL ScheduleJob(HANDLE handle, DWORD jobId) try {
    const auto open = FindPrinterWith(handle, PRINTER_ACCESS_USE);
    if (!open)
        return FALSE;
    {
        std::lock_guard lock(open->mutex);
        if (open->addedJobs.erase(jobId) == 0)
            return Fail(ERROR_SPL_NO_ADDJOB);
    }
    return Result(CompleteJob(open->printerName, jobId));
}
EXPORT_GUARD(FALSE)

BOOL GetJobW(HANDLE handle, DWORD jobId, DWORD level, LPBYTE buffer, DWORD size,
             LPDWORD needed) try {
    const auto open = FindPrinterWith(handle, PRINTER_ACCESS_USE | PRINTER_ACCESS_ADMINISTER);
    if (!open)
        return FALSE;
    if (level != 1 && level != 2)
        return Fail(ERROR_INVALID_LEVEL);
    const auto printer = PrinterOfHandle(*open);
    if (!printer)
        return FALSE;
    const auto known = KnownJobOf(open->printerName, jobId);
    if (!known)
        return FALSE;
    const QueuedJob job{&*known, JOB_POSITION_UNSPECIFIED};
    return PackInfo(buffer, size, needed, [&](InfoBuffer& out) {
        FillJobInfo(out, level, *printer, {&job, 1});
    });
}
EXPORT_GUARD(FALSE)

BOOL SetJobW(HANDLE handle, DWORD jobId, DWORD level, LPBYTE info, DWORD command) try {
    const auto open = FindPrinterWith(handle, PRINTER_ACCESS_USE | PRINTER_ACCESS_ADMINISTER);
    if (!open)
        return FALSE;
    if (level > 2)
        return Fail(ERROR_INVALID_LEVEL);
    if ((level != 0 && info == nullptr) || command > JOB_CONTROL_LAST_PAGE_EJECTED) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    const auto job = LoadJob(open->printerName, jobId);
    if (!job)
        return Fail(ERROR_INVALID_PARAMETER);
    if (!(level == 0 && IsNotice(command)) && !MayControl(*open, *job)) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    DWORD status = ERROR_SUCCESS;
    if (level != 0) {
        status = ChangeJob(open->printerName, jobId,
                           [&](JobRecord& record) { return TakeJobInfo(level, info, record); });
        const DWORD position = PositionOf(level, info);
        if (status == ERROR_SUCCESS && position != JOB_POSITION_UNSPECIFIED) {
            status = MoveJob(open->printerName, jobId, position);
        }
    }
    if (status == ERROR_SUCCESS)
        status = RunCommand(open->printerName, jobId, command);
    NoteEngineChange();
    if (const auto changed = LoadJob(open->printerName, jobId); changed && IsLeftToSend(*changed))
        StartDespooling(open->printerName);
    return Result(status);
}
EXPORT_GUARD(FALSE)

BOOL EnumJobsW(HANDLE handle, DWORD firstJob, DWORD jobCount, DWORD level, LPBYTE buffer,
               DWORD size, LPDWORD needed, LPDWORD returned) try {
    if (returned != nullptr)
        *returned = 0;
    const auto open = FindPrinterWith(handle, PRINTER_ACCESS_USE | PRINTER_ACCESS_ADMINISTER);
    if (!open)
        return FALSE;
    if (level != 1 && level != 2)
        return Fail(ERROR_INVALID_LEVEL);
    const auto printer = PrinterOfHandle(*open);
    if (!printer)
        return FALSE;
    const auto jobs = ReviewedJobs(open->printerName);
    std::vector<QueuedJob> listed;
    for (DWORD i = firstJob; i < jobs.size() && listed.size() < jobCount; ++i) {
        listed.push_back({&jobs[i], i + 1});
    }
    const BOOL packed = PackInfo(
        buffer, size, needed, [&](InfoBuffer& out) { FillJobInfo(out, level, *printer, listed); });
    if (packed && returned != nullptr)
        *returned = static_cast<DWORD>(listed.size());
    return packed;
}
EXPORT_GUARD(FALSE)
