#include "card_jobs.h"

#include <string>
#include <vector>

#include <strsafe.h>
#include <winspool.h>

namespace {

constexpr size_t kJobNameChars = 300;  // a 255-character document name and the numbers

struct AddedJob {
    DWORD id;
    std::u16string spoolFile;
};

// AddJobW sized by a first call.
std::optional<AddedJob> AddSpoolJob(HANDLE printer) {
    DWORD needed = 0;
    AddJobW(printer, 1, nullptr, 0, &needed);
    if (needed < sizeof(ADDJOB_INFO_1W))
        return std::nullopt;
    std::vector<BYTE> buffer(needed);
    if (!AddJobW(printer, 1, buffer.data(), needed, &needed))
        return std::nullopt;
    const auto* info = reinterpret_cast<const ADDJOB_INFO_1W*>(buffer.data());
    return AddedJob{info->JobId, info->Path};
}

HANDLE OpenSpoolFile(const std::u16string& path) {
    return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

void DeleteSpoolJob(HANDLE printer, DWORD jobId) {
    SetJobW(printer, jobId, 0, nullptr, JOB_CONTROL_DELETE);
}

// Gives the job its name, datatype "RAW" and page count; a job that cannot be read keeps the
// spooler's defaults.
void DescribeJob(HANDLE printer, DWORD jobId, const WCHAR* name, DWORD totalPages) {
    DWORD needed = 0;
    GetJobW(printer, jobId, 2, nullptr, 0, &needed);
    if (needed < sizeof(JOB_INFO_2W))
        return;
    std::vector<BYTE> buffer(needed);
    if (!GetJobW(printer, jobId, 2, buffer.data(), needed, &needed))
        return;
    auto* job = reinterpret_cast<JOB_INFO_2W*>(buffer.data());
    std::u16string datatype = u"RAW";
    std::u16string document = name;
    job->pDatatype = datatype.data();
    job->pDocument = document.data();
    job->TotalPages = totalPages;
    job->Position = JOB_POSITION_UNSPECIFIED;
    SetJobW(printer, jobId, 2, buffer.data(), 0);
}

}  // namespace

std::optional<CardJob> AddCardJob(HANDLE printer, const WCHAR* documentName, DWORD number,
                                  DWORD count, DWORD totalPages) {
    auto added = AddSpoolJob(printer);
    if (!added)
        return std::nullopt;
    WCHAR name[kJobNameChars];
    StringCchPrintfW(name, kJobNameChars, u"%ws : %d/%d", documentName, number, count);
    DescribeJob(printer, added->id, name, totalPages);
    return CardJob{added->id, std::move(added->spoolFile)};
}

bool OpenCardJobFile(CardJob& job) {
    if (job.file == INVALID_HANDLE_VALUE)
        job.file = OpenSpoolFile(job.spoolFile);
    return job.file != INVALID_HANDLE_VALUE;
}

void CloseCardJobFile(CardJob& job) {
    if (job.file != INVALID_HANDLE_VALUE)
        CloseHandle(job.file);
    job.file = INVALID_HANDLE_VALUE;
}

void FinishCardJob(HANDLE printer, CardJob& job) {
    CloseCardJobFile(job);
    if (job.pagesHanded > 0) {
        ScheduleJob(printer, job.id);
    } else {
        DeleteSpoolJob(printer, job.id);
    }
}

void DropCardJob(HANDLE printer, CardJob& job) {
    CloseCardJobFile(job);
    DeleteSpoolJob(printer, job.id);
}
