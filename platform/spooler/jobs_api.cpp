#include <platform_extensions.h>
#include <windows.h>
#include <winspool.h>

#include "spooler/added_job_files.h"
#include "spooler/despooler.h"
#include "spooler/engine_activity.h"
#include "spooler/info_buffer.h"
#include "spooler/job_info.h"
#include "spooler/job_lifecycle.h"
#include "spooler/job_queue.h"
#include "spooler/job_sender.h"
#include "spooler/printer_handles.h"
#include "spooler/spool_files.h"
#include "spooler/spooler_requests.h"

using namespace platform;
using namespace platform::spooler;

namespace {

constexpr char16_t kAddedJobDocument[] = u"Local Downlevel Document";
// Status bits that port and language monitors report; the spooler keeps the others itself.
constexpr DWORD kReportedStatus = JOB_STATUS_ERROR | JOB_STATUS_OFFLINE | JOB_STATUS_PAPEROUT |
                                  JOB_STATUS_BLOCKED_DEVQ | JOB_STATUS_USER_INTERVENTION;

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

bool MayControl(const Session& session, const OpenPrinter& open, const JobRecord& job) {
    return job.ownerUid == session.Who().uid || (open.access & PRINTER_ACCESS_ADMINISTER) != 0;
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

// The fields of a JOB_INFO_2W that SetJob takes (a level 1 record has no notify name and no
// parameters); the texts point into the reader.
JOB_INFO_2W ReadJobInfo(MessageReader& in) {
    JOB_INFO_2W info{};
    for (LPWSTR* text :
         {&info.pDocument, &info.pDatatype, &info.pStatus, &info.pNotifyName, &info.pParameters}) {
        *text = const_cast<LPWSTR>(in.Optional());
    }
    for (DWORD* number :
         {&info.Status, &info.Priority, &info.TotalPages, &info.PagesPrinted, &info.Position}) {
        *number = in.Number();
    }
    return info;
}

template <typename Info>
void PutCommonFields(MessageWriter& message, const Info& info) {
    message.Put(OptionalText{info.pDocument})
        .Put(OptionalText{info.pDatatype})
        .Put(OptionalText{info.pStatus});
}

// What SetJob takes of a JOB_INFO_1W or JOB_INFO_2W, in ReadJobInfo's order.
void PutJobInfo(MessageWriter& message, DWORD level, const BYTE* data) {
    if (level == 1) {
        const auto& info = *reinterpret_cast<const JOB_INFO_1W*>(data);
        PutCommonFields(message, info);
        message.Put(OptionalText{nullptr}).Put(OptionalText{nullptr});
        message.Put(info.Status).Put(info.Priority).Put(info.TotalPages).Put(info.PagesPrinted);
        message.Put(info.Position);
        return;
    }
    const auto& info = *reinterpret_cast<const JOB_INFO_2W*>(data);
    PutCommonFields(message, info);
    message.Put(OptionalText{info.pNotifyName}).Put(OptionalText{info.pParameters});
    message.Put(info.Status).Put(info.Priority).Put(info.TotalPages).Put(info.PagesPrinted);
    message.Put(info.Position);
}

DWORD TakeJobInfo(const JOB_INFO_2W& info, JobRecord& job) {
    SetIfGiven(job.notifyName, info.pNotifyName);
    SetIfGiven(job.parameters, info.pParameters);
    return TakeCommonFields(info, job);
}

DWORD ChangeStatus(const std::u16string& printer, DWORD id, DWORD set, DWORD clear) {
    return ChangeJob(printer, id, [&](JobRecord& job) -> DWORD {
        job.status = (job.status | set) & ~clear;
        return ERROR_SUCCESS;
    });
}

// A restarted job is sent again from its start, and shows it: at once when it was kept as
// printed, after the despooler stopped sending it when it is printing.
DWORD RestartJob(const std::u16string& printer, DWORD id) {
    return ChangeJob(printer, id, [](JobRecord& job) -> DWORD {
        ++job.restarts;
        job.status |= JOB_STATUS_RESTART;
        if (!(job.status & JOB_STATUS_PRINTING)) {
            job.status &= ~(JOB_STATUS_PRINTED | JOB_STATUS_COMPLETE | JOB_STATUS_ERROR);
            job.pagesPrinted = 0;
        }
        return ERROR_SUCCESS;
    });
}

DWORD RunCommand(const std::u16string& printer, DWORD id, DWORD command) {
    switch (command) {
        case 0:
        case JOB_CONTROL_SENT_TO_PRINTER:
            return ERROR_SUCCESS;
        case JOB_CONTROL_LAST_PAGE_EJECTED:
            NoteLastPageEjected(printer, id);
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

// The job is added with its spool file, which the caller writes through the path it gets
// (see ServeOpenAddedJobFile).
BOOL ServeAddJob(Session& session, MessageReader& in, MessageWriter& out) {
    const HANDLE handle = in.Handle();
    const DWORD level = in.Number();
    const InfoTarget target = ReadTarget(in);
    const auto open = FindPrinterWith(session, handle, PRINTER_ACCESS_USE);
    if (!open)
        return FALSE;
    if (level != 1)
        return Fail(ERROR_INVALID_LEVEL);
    // The size does not depend on the id, so that the measuring call reports it exactly.
    out.Put(AddJobInfoSize());
    if (target.address == 0 || target.size < AddJobInfoSize())
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    const auto printer = LoadPrinter(open->printerName);
    if (!printer)
        return FALSE;
    DWORD jobId = 0;
    Descriptor spoolFile;
    const DWORD status = CreateJob(session.Who(), *open, *printer, {kAddedJobDocument, u"", u""},
                                   Descriptor(), jobId, spoolFile);
    if (status != ERROR_SUCCESS)
        return Fail(status);
    {
        std::lock_guard lock(open->mutex);
        open->addedJobs.insert(jobId);
    }
    std::vector<BYTE> block(AddJobInfoSize());
    InfoBuffer info(block.data(), target.address);
    auto* added = info.Records<ADDJOB_INFO_1W>(1);
    added->Path = info.String(SpoolFilePath(jobId));
    added->JobId = jobId;
    out.Put(block);
    return TRUE;
}

// The handle's printer when the handle added the job and has not scheduled it (else none, with
// the last error set); `schedule` takes the job off the handle's list.
std::shared_ptr<OpenPrinter> PrinterOfAddedJob(Session& session, HANDLE handle, DWORD jobId,
                                               bool schedule) {
    auto open = FindPrinterWith(session, handle, PRINTER_ACCESS_USE);
    if (!open)
        return nullptr;
    std::lock_guard lock(open->mutex);
    const bool added =
        schedule ? open->addedJobs.erase(jobId) != 0 : open->addedJobs.contains(jobId);
    if (!added) {
        Fail(ERROR_SPL_NO_ADDJOB);
        return nullptr;
    }
    return open;
}

// The spool file of a job the handle added and has not scheduled, for reading and writing: the
// caller writes it, though it may not see the spool folder.
BOOL ServeOpenAddedJobFile(Session& session, MessageReader& in, MessageWriter& out) {
    const HANDLE handle = in.Handle();
    const DWORD jobId = in.Number();
    if (!PrinterOfAddedJob(session, handle, jobId, false))
        return FALSE;
    Descriptor file;
    if (const DWORD status = OpenSpoolFile(jobId, file, true); status != ERROR_SUCCESS)
        return Fail(status);
    out.Put(std::move(file));
    return TRUE;
}

BOOL ServeScheduleJob(Session& session, MessageReader& in, MessageWriter&) {
    const HANDLE handle = in.Handle();
    const DWORD jobId = in.Number();
    const auto open = PrinterOfAddedJob(session, handle, jobId, true);
    if (!open)
        return FALSE;
    return Result(CompleteJob(open->printerName, jobId));
}

BOOL ServeGetJob(Session& session, MessageReader& in, MessageWriter& out) {
    const HANDLE handle = in.Handle();
    const DWORD jobId = in.Number();
    const DWORD level = in.Number();
    const InfoTarget target = ReadTarget(in);
    const auto open =
        FindPrinterWith(session, handle, PRINTER_ACCESS_USE | PRINTER_ACCESS_ADMINISTER);
    if (!open)
        return FALSE;
    if (level != 1 && level != 2)
        return Fail(ERROR_INVALID_LEVEL);
    const auto printer = LoadPrinter(open->printerName);
    if (!printer)
        return FALSE;
    const auto known = KnownJobOf(open->printerName, jobId);
    if (!known)
        return FALSE;
    const QueuedJob job{&*known, JOB_POSITION_UNSPECIFIED};
    return PackInfo(out, target, [&](InfoBuffer& info) {
        FillJobInfo(info, level, *printer, {&job, 1});
    });
}

BOOL ServeSetJob(Session& session, MessageReader& in, MessageWriter&) {
    const HANDLE handle = in.Handle();
    const DWORD jobId = in.Number();
    const DWORD level = in.Number();
    const DWORD command = in.Number();
    const JOB_INFO_2W info = level != 0 ? ReadJobInfo(in) : JOB_INFO_2W{};
    const auto open =
        FindPrinterWith(session, handle, PRINTER_ACCESS_USE | PRINTER_ACCESS_ADMINISTER);
    if (!open)
        return FALSE;
    const auto job = LoadJob(open->printerName, jobId);
    if (!job)
        return Fail(ERROR_INVALID_PARAMETER);
    // The engine's own monitors report on every job; a client controls only what it may.
    const bool engineNotice = level == 0 && IsNotice(command) && !session.IsClient();
    if (!engineNotice && !MayControl(session, *open, *job))
        return Fail(ERROR_ACCESS_DENIED);
    DWORD status = ERROR_SUCCESS;
    if (level != 0) {
        status = ChangeJob(open->printerName, jobId,
                           [&](JobRecord& record) { return TakeJobInfo(info, record); });
        if (status == ERROR_SUCCESS && info.Position != JOB_POSITION_UNSPECIFIED)
            status = MoveJob(open->printerName, jobId, info.Position);
    }
    if (status == ERROR_SUCCESS)
        status = RunCommand(open->printerName, jobId, command);
    NoteEngineChange();
    if (const auto changed = LoadJob(open->printerName, jobId); changed && IsLeftToSend(*changed))
        StartDespooling(open->printerName);
    return Result(status);
}

BOOL ServeEnumJobs(Session& session, MessageReader& in, MessageWriter& out) {
    const HANDLE handle = in.Handle();
    const DWORD firstJob = in.Number();
    const DWORD jobCount = in.Number();
    const DWORD level = in.Number();
    const InfoTarget target = ReadTarget(in);
    const auto open =
        FindPrinterWith(session, handle, PRINTER_ACCESS_USE | PRINTER_ACCESS_ADMINISTER);
    if (!open)
        return FALSE;
    if (level != 1 && level != 2)
        return Fail(ERROR_INVALID_LEVEL);
    const auto printer = LoadPrinter(open->printerName);
    if (!printer)
        return FALSE;
    const auto jobs = ReviewedJobs(open->printerName);
    std::vector<QueuedJob> listed;
    for (DWORD i = firstJob; i < jobs.size() && listed.size() < jobCount; ++i)
        listed.push_back({&jobs[i], i + 1});
    if (!PackInfo(out, target,
                  [&](InfoBuffer& info) { FillJobInfo(info, level, *printer, listed); })) {
        return FALSE;
    }
    out.Put(static_cast<DWORD>(listed.size()));
    return TRUE;
}

const bool registered = service::RegisterRequests({
    {kAddJob, ServeAddJob},
    {kOpenAddedJobFile, ServeOpenAddedJobFile},
    {kScheduleJob, ServeScheduleJob},
    {kGetJob, ServeGetJob},
    {kSetJob, ServeSetJob},
    {kEnumJobs, ServeEnumJobs},
});

}  // namespace

BOOL AddJobW(HANDLE handle, DWORD level, LPBYTE data, DWORD size, LPDWORD needed) try {
    return RequestInfo(kAddJob, Message(handle, level), data, size, needed, [&](MessageReader&) {
        const auto* info = reinterpret_cast<const ADDJOB_INFO_1W*>(data);
        BindAddedJobFile(handle, info->JobId, info->Path);
    });
}
EXPORT_GUARD(FALSE)

BOOL ScheduleJob(HANDLE handle, DWORD jobId) try {
    const BOOL scheduled = Request(kScheduleJob, Message(handle, jobId));
    UnbindAddedJobFile(handle, jobId);
    return scheduled;
}
EXPORT_GUARD(FALSE)

BOOL GetJobW(HANDLE handle, DWORD jobId, DWORD level, LPBYTE buffer, DWORD size,
             LPDWORD needed) try {
    return RequestInfo(kGetJob, Message(handle, jobId, level), buffer, size, needed);
}
EXPORT_GUARD(FALSE)

BOOL SetJobW(HANDLE handle, DWORD jobId, DWORD level, LPBYTE info, DWORD command) try {
    if (level > 2)
        return Fail(ERROR_INVALID_LEVEL);
    if ((level != 0 && info == nullptr) || command > JOB_CONTROL_LAST_PAGE_EJECTED)
        return Fail(ERROR_INVALID_PARAMETER);
    MessageWriter arguments = Message(handle, jobId, level, command);
    if (level != 0)
        PutJobInfo(arguments, level, info);
    return Request(kSetJob, std::move(arguments));
}
EXPORT_GUARD(FALSE)

BOOL EnumJobsW(HANDLE handle, DWORD firstJob, DWORD jobCount, DWORD level, LPBYTE buffer,
               DWORD size, LPDWORD needed, LPDWORD returned) try {
    if (returned != nullptr)
        *returned = 0;
    return RequestInfo(kEnumJobs, Message(handle, firstJob, jobCount, level), buffer, size, needed,
                       [&](MessageReader& results) {
                           const DWORD count = results.Number();
                           if (returned != nullptr)
                               *returned = count;
                       });
}
EXPORT_GUARD(FALSE)
