// The per-card split of a document that an outside card application announced through the
// printer data "iPagesInDoc" and "DocumentName": the first end of page decides and adds one
// spool job per card (per card pair when both sides are printed); from then on every page's
// output goes to its card's spool file, handed to the graphics library before the page starts
// (the first page's at its end, when the jobs are made), and the end of the document schedules
// the jobs. The split belongs to the DC whose document it is; one split at a time per process.
#pragma once

#include <windows.h>

// The escape that hands the graphics library the file for the job's further output: four bytes
// holding the low 32 bits of a file handle of this process; 0 sends the output to the spooler.
constexpr int kOutputToFileEscape = 0x7FFD0000;

// At the start of a page of `hdc`: a page of a split document goes to its card's spool file, a
// page beyond the last card to the application's own job.
void HandOverAtStartPage(HDC hdc);

// At the end of a page of the DC `hdc` on `printer`. DOCUMENTEVENT_SUCCESS;
// DOCUMENTEVENT_FAILURE at the first page when the printer holds no "DocumentName";
// DOCUMENTEVENT_UNSUPPORTED when the jobs could not be made (the document then stays one job).
int SplitAtEndPage(HANDLE printer, HDC hdc);

// At the end of the document of `hdc`: the graphics library's output goes back to the spooler,
// the spool files are closed, jobs with pages are scheduled and jobs without are deleted.
void FinishDocumentSplit(HDC hdc);

// When the document of `hdc` is aborted, or the DC deleted before its document ended: the
// output goes back to the spooler and the card jobs are deleted.
void DropDocumentSplit(HDC hdc);
