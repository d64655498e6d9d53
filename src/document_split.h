// The per-card split of a document that an outside card application announced through the
// printer data "iPagesInDoc" and "DocumentName": the first end of page decides and adds one
// spool job per card (per card pair when both sides are printed), every end of page hands the
// current card's spool file to the graphics library, and the end of the document schedules the
// jobs. The state is process-wide: one document at a time per process.
#pragma once

#include <windows.h>

// The escape that hands the graphics library the file for the job's further output: four bytes
// holding the low 32 bits of a file handle of this process; 0 sends the output to the spooler.
constexpr int kOutputToFileEscape = 0x7FFD0000;

// A new printer DC: no document split yet; a split left behind by an earlier DC whose document
// never ended is dropped.
void ResetDocumentSplit();

// At the end of a page of the DC `hdc` on `printer`. DOCUMENTEVENT_SUCCESS;
// DOCUMENTEVENT_FAILURE at the first page when the printer holds no "DocumentName";
// DOCUMENTEVENT_UNSUPPORTED when the jobs could not be made (the document then stays one job).
int SplitAtEndPage(HANDLE printer, HDC hdc);

// At the end of the document: the graphics library's output goes back to the spooler, the
// spool files are closed, jobs with pages are scheduled and jobs without are deleted.
void FinishDocumentSplit(HDC hdc);
