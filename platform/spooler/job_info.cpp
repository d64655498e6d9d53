#include "spooler/job_info.h"

#include <sys/stat.h>

#include <algorithm>

#include <platform_test_controls.h>
#include <winspool.h>

#include "spooler/spool_files.h"

namespace platform::spooler {
namespace {

DWORD SpoolFileSize(DWORD jobId) {
    const auto path = SpoolFileHostPath(jobId);
    struct stat status {};
    if (!path || stat(path->c_str(), &status) != 0)
        return 0;
    return status.st_size > 0xFFFFFFFF ? 0xFFFFFFFF : static_cast<DWORD>(status.st_size);
}

LPWSTR OptionalString(InfoBuffer& out, const std::u16string& text) {
    return text.empty() ? nullptr : out.String(text);
}

// The fields both levels have.
template <typename Info>
void FillCommon(InfoBuffer& out, Info& info, const PrinterRecord& printer,
                const QueuedJob& queued) {
    const JobRecord& job = *queued.job;
    info.JobId = job.id;
    info.pPrinterName = out.String(printer.name);
    info.pMachineName = out.String(job.machineName);
    info.pUserName = out.String(job.userName);
    info.pDocument = out.String(job.document);
    info.pDatatype = out.String(job.datatype);
    info.pStatus = OptionalString(out, job.statusText);
    info.Status = job.status;
    info.Priority = job.priority;
    info.Position = queued.position;
    info.TotalPages = job.totalPages;
    info.PagesPrinted = job.pagesPrinted;
    info.Submitted = job.submitted;
}

void FillLevel2(InfoBuffer& out, JOB_INFO_2W& info, const PrinterRecord& printer,
                const QueuedJob& queued) {
    const JobRecord& job = *queued.job;
    FillCommon(out, info, printer, queued);
    info.pNotifyName = out.String(job.notifyName);
    info.pPrintProcessor = out.String(printer.printProcessor);
    info.pParameters = out.String(job.parameters);
    info.pDriverName = out.String(printer.driverName);
    info.pDevMode =
        job.devmode.empty()
            ? nullptr
            : static_cast<LPDEVMODEW>(out.Block(job.devmode.data(), job.devmode.size()));
    info.Size = (job.status & JOB_STATUS_SPOOLING)
                    ? SpoolFileSize(job.id)
                    : static_cast<DWORD>(std::min<ULONGLONG>(job.spoolSize, 0xFFFFFFFF));
}

}  // namespace

void FillJobInfo(InfoBuffer& out, DWORD level, const PrinterRecord& printer,
                 std::span<const QueuedJob> jobs) {
    if (level == 1) {
        auto* records = out.Records<JOB_INFO_1W>(jobs.size());
        for (size_t i = 0; i < jobs.size(); ++i)
            FillCommon(out, records[i], printer, jobs[i]);
        return;
    }
    auto* records = out.Records<JOB_INFO_2W>(jobs.size());
    for (size_t i = 0; i < jobs.size(); ++i)
        FillLevel2(out, records[i], printer, jobs[i]);
}

}  // namespace platform::spooler
