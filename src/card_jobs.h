// The spool jobs of a split document, one per card or card pair: added with AddJob, named
// "<document> : <number>/<count>" with datatype "RAW", their spool files opened for the graphics
// library to write the cards into when their first page is handed over.
#pragma once

#include <optional>
#include <string>

#include <windows.h>

struct CardJob {
    DWORD id = 0;
    std::u16string spoolFile;
    HANDLE file = INVALID_HANDLE_VALUE;  // the spool file while it is open for writing
    DWORD pagesHanded = 0;               // pages whose output the graphics library took into it
};

// Adds job `number` of `count` on `printer` (opened with use access) and names it; nothing when
// the job cannot be added.
std::optional<CardJob> AddCardJob(HANDLE printer, const WCHAR* documentName, DWORD number,
                                  DWORD count, DWORD totalPages);

// Opens the job's spool file for writing, unless it is open; false when it cannot be opened.
bool OpenCardJobFile(CardJob& job);
void CloseCardJobFile(CardJob& job);

// Closes the job's file, then schedules the job when pages went into it and deletes it when
// none did.
void FinishCardJob(HANDLE printer, CardJob& job);

// Closes the job's file and deletes the job.
void DropCardJob(HANDLE printer, CardJob& job);
