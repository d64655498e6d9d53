// The spool jobs of a split document, one per card or card pair: added with AddJob, named
// "<document> : <number>/<count>" with datatype "RAW", their spool files open for the graphics
// library to write the cards into.
#pragma once

#include <optional>

#include <windows.h>

struct CardJob {
    DWORD id = 0;
    HANDLE file = INVALID_HANDLE_VALUE;  // the job's spool file, open for writing
    DWORD pagesHanded = 0;               // pages whose output the graphics library took into it
};

// Adds job `number` of `count` on `printer` (opened with use access), opens its spool file and
// names it; nothing when the job or its file cannot be made, and then no job stays behind.
std::optional<CardJob> AddCardJob(HANDLE printer, const WCHAR* documentName, DWORD number,
                                  DWORD count, DWORD totalPages);

// Closes the job's file, then schedules the job when pages went into it and deletes it when
// none did.
void FinishCardJob(HANDLE printer, const CardJob& job);

// Closes the job's file and deletes the job.
void DropCardJob(HANDLE printer, const CardJob& job);
