#include "document_split.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <strsafe.h>
#include <winddiui.h>
#include <winspool.h>

#include "card_jobs.h"
#include "card_split_plan.h"
#include "event_devmode.h"
#include "printer_data_values.h"
#include "printer_info.h"

namespace {

constexpr size_t kDocumentNameChars = 256;

// The jobs of a split document, once every one of them is made.
struct CardSplit {
    HDC hdc;              // the DC whose document is split
    HANDLE splitPrinter;  // opened for the split with use access
    bool pairMode;
    std::vector<CardJob> jobs;
    DWORD pagesRouted = 0;          // pages whose output went to a job or the spooler
    std::optional<size_t> heldJob;  // the job whose file the graphics library holds
};

std::optional<HDC> decidedDc;  // the DC whose document's first end of page has passed
std::optional<CardSplit> cardSplit;

HANDLE OpenSplitPrinter(LPWSTR printerName) {
    PRINTER_DEFAULTSW useAccess{nullptr, nullptr, PRINTER_ACCESS_USE};
    HANDLE printer = nullptr;
    if (!OpenPrinterW(printerName, &printer, &useAccess)) {
        WCHAR line[600];
        StringCchPrintfW(line, std::size(line), u"OpenPrinter Error:%x:%ws\n", GetLastError(),
                         printerName);
        OutputDebugStringW(line);
        return nullptr;
    }
    return printer;
}

// "DocumentName": a REG_SZ of at most 256 characters, kept terminated.
bool ReadDocumentName(HANDLE printer, WCHAR (&name)[kDocumentNameChars]) {
    DWORD type = REG_NONE;
    DWORD needed = 0;
    std::fill(std::begin(name), std::end(name), 0);
    const DWORD status = GetPrinterDataW(printer, const_cast<LPWSTR>(u"DocumentName"), &type,
                                         reinterpret_cast<LPBYTE>(name), sizeof(name), &needed);
    name[kDocumentNameChars - 1] = 0;
    return status == ERROR_SUCCESS && type == REG_SZ;
}

void DropCardJobs(HANDLE printer, std::vector<CardJob>& jobs) {
    for (CardJob& job : jobs)
        DropCardJob(printer, job);
}

// Every job of the plan, or none: a failure drops the jobs made before it.
std::optional<std::vector<CardJob>> AddCardJobs(HANDLE printer, const CardSplitPlan& plan,
                                                DWORD pagesInDoc, const WCHAR* documentName) {
    std::vector<CardJob> jobs;
    jobs.reserve(plan.cardJobCount);
    for (DWORD i = 0; i < plan.cardJobCount; ++i) {
        const DWORD pages = PagesOfCardJob(plan, pagesInDoc, i);
        const auto job = AddCardJob(printer, documentName, i + 1, plan.cardJobCount, pages);
        if (!job) {
            DropCardJobs(printer, jobs);
            return std::nullopt;
        }
        jobs.push_back(*job);
    }
    return jobs;
}

int HandOverFile(HDC hdc, HANDLE file) {
    const auto value = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(file));
    return ExtEscape(hdc, kOutputToFileEscape, sizeof(value), reinterpret_cast<LPCSTR>(&value), 0,
                     nullptr);
}

// The job that page `page` (from 1) belongs to; nothing beyond the last job.
std::optional<size_t> JobOfPage(const CardSplit& split, DWORD page) {
    const size_t index = split.pairMode ? (page - 1) / 2 : page - 1;
    return index < split.jobs.size() ? std::optional(index) : std::nullopt;
}

// The next page goes to its job's file, opened when its first page comes, or to the
// application's own job beyond the last job (and when the file does not open). The file of an
// earlier job is closed once the graphics library has taken another output in its place.
void RouteNextPage(CardSplit& split) {
    std::optional<size_t> index = JobOfPage(split, ++split.pagesRouted);
    if (index && !OpenCardJobFile(split.jobs[*index]))
        index.reset();
    CardJob* job = index ? &split.jobs[*index] : nullptr;
    if (HandOverFile(split.hdc, job ? job->file : nullptr) <= 0)
        return;
    if (job)
        ++job->pagesHanded;
    if (split.heldJob && split.heldJob != index)
        CloseCardJobFile(split.jobs[*split.heldJob]);
    split.heldJob = index;
}

// The first end of page: reads what the application announced, makes the jobs and sends the
// first page to its job.
int DecideSplit(HANDLE printer, HDC hdc) {
    const InfoBlock<PRINTER_INFO_2W> info = GetPrinterInfo2(printer);
    if (!info)
        return DOCUMENTEVENT_SUCCESS;
    const HANDLE splitPrinter = OpenSplitPrinter(info->pPrinterName);
    if (splitPrinter == nullptr)
        return DOCUMENTEVENT_SUCCESS;
    const DWORD pagesInDoc = ReadPrinterFourBytes(splitPrinter, u"iPagesInDoc").value_or(0);
    WCHAR documentName[kDocumentNameChars];
    if (!ReadDocumentName(splitPrinter, documentName)) {
        ClosePrinter(splitPrinter);
        return DOCUMENTEVENT_FAILURE;
    }
    const std::optional<CardSplitPlan> plan = PlanCardSplit(EventDevmode(), pagesInDoc);
    auto jobs = plan ? AddCardJobs(splitPrinter, *plan, pagesInDoc, documentName) : std::nullopt;
    if (!jobs) {
        ClosePrinter(splitPrinter);
        return plan ? DOCUMENTEVENT_UNSUPPORTED : DOCUMENTEVENT_SUCCESS;
    }
    cardSplit = CardSplit{hdc, splitPrinter, plan->pairMode, std::move(*jobs), 0, std::nullopt};
    RouteNextPage(*cardSplit);
    return DOCUMENTEVENT_SUCCESS;
}

bool SplitsDocumentOf(HDC hdc) {
    return cardSplit && cardSplit->hdc == hdc;
}

// Ends the split of the DC's document: the graphics library writes to the spooler again, then
// each job is finished or dropped.
template <typename EndJob>
void EndSplit(HDC hdc, EndJob endJob) {
    if (decidedDc == hdc)
        decidedDc.reset();
    if (!SplitsDocumentOf(hdc))
        return;
    HandOverFile(hdc, nullptr);
    for (CardJob& job : cardSplit->jobs)
        endJob(cardSplit->splitPrinter, job);
    ClosePrinter(cardSplit->splitPrinter);
    cardSplit.reset();
}

}  // namespace

void HandOverAtStartPage(HDC hdc) {
    if (SplitsDocumentOf(hdc))
        RouteNextPage(*cardSplit);
}

// Another DC's split document keeps the process's one split; this DC's pages are not split.
int SplitAtEndPage(HANDLE printer, HDC hdc) {
    if (decidedDc == hdc || (cardSplit && !SplitsDocumentOf(hdc)))
        return DOCUMENTEVENT_SUCCESS;
    decidedDc = hdc;
    return DecideSplit(printer, hdc);
}

void FinishDocumentSplit(HDC hdc) {
    EndSplit(hdc, FinishCardJob);
}

void DropDocumentSplit(HDC hdc) {
    EndSplit(hdc, DropCardJob);
}
