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
    HANDLE splitPrinter;  // opened for the split with use access
    bool pairMode;
    std::vector<CardJob> jobs;
    DWORD currentJob = 0;  // the job that receives the next page
    DWORD pageInPair = 0;  // pages seen in pair mode
};

bool documentDecided = false;  // the document's first end of page has passed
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

void DropCardJobs(HANDLE printer, const std::vector<CardJob>& jobs) {
    for (const CardJob& job : jobs)
        DropCardJob(printer, job);
}

// Every job of the plan, or none: a failure drops the jobs made before it.
std::optional<std::vector<CardJob>> AddCardJobs(HANDLE printer, const CardSplitPlan& plan,
                                                DWORD pagesInDoc, const WCHAR* documentName) {
    std::vector<CardJob> jobs;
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

// The first end of page: reads what the application announced and makes the jobs.
int DecideSplit(HANDLE printer) {
    const InfoBlock<PRINTER_INFO_2W> info = GetPrinterInfo2(printer);
    if (!info)
        return DOCUMENTEVENT_SUCCESS;
    const HANDLE splitPrinter = OpenSplitPrinter(info->pPrinterName);
    if (splitPrinter == nullptr)
        return DOCUMENTEVENT_SUCCESS;
    const DWORD pagesInDoc = ReadPrinterDword(splitPrinter, u"iPagesInDoc").value_or(0);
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
    cardSplit = CardSplit{splitPrinter, plan->pairMode, std::move(*jobs)};
    return DOCUMENTEVENT_SUCCESS;
}

int HandOverFile(HDC hdc, HANDLE file) {
    const auto value = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(file));
    return ExtEscape(hdc, kOutputToFileEscape, sizeof(value), reinterpret_cast<LPCSTR>(&value), 0,
                     nullptr);
}

// The page goes to the current job's file; pages beyond the last job go to the application's
// own job.
void HandOverPage(CardSplit& split, HDC hdc) {
    CardJob* job = split.currentJob < split.jobs.size() ? &split.jobs[split.currentJob] : nullptr;
    const int taken = HandOverFile(hdc, job ? job->file : nullptr);
    if (job && taken > 0)
        ++job->pagesHanded;
    if (!split.pairMode || split.pageInPair % 2 == 1)
        ++split.currentJob;
    if (split.pairMode)
        ++split.pageInPair;
}

}  // namespace

void ResetDocumentSplit() {
    if (cardSplit) {
        DropCardJobs(cardSplit->splitPrinter, cardSplit->jobs);
        ClosePrinter(cardSplit->splitPrinter);
    }
    cardSplit.reset();
    documentDecided = false;
}

int SplitAtEndPage(HANDLE printer, HDC hdc) {
    if (!documentDecided) {
        documentDecided = true;
        const int answer = DecideSplit(printer);
        if (answer != DOCUMENTEVENT_SUCCESS)
            return answer;
    }
    if (cardSplit)
        HandOverPage(*cardSplit, hdc);
    return DOCUMENTEVENT_SUCCESS;
}

void FinishDocumentSplit(HDC hdc) {
    if (cardSplit) {
        HandOverFile(hdc, nullptr);
        for (const CardJob& job : cardSplit->jobs)
            FinishCardJob(cardSplit->splitPrinter, job);
        ClosePrinter(cardSplit->splitPrinter);
    }
    cardSplit.reset();
    documentDecided = false;
}
