// The job output of a PDEV: small writes gathered in a 4096-byte buffer in front of the
// spooler's WritePrinter, large ones passed straight through, everything sent to the per-card
// output file instead while one is set. The first failed or short write sets kAborted, after
// which the PDEV writes nothing more.
#pragma once

#include "pdev.h"

// Empties the buffer's bookkeeping: nothing held, the next byte goes to its start.
void ResetOutputBuffer(PDEV& pdev);

// Appends the bytes to the job output; FALSE (writing nothing) while kAborted is set and when
// a write fails.
BOOL AppendOutput(PDEV& pdev, const void* bytes, DWORD length);

// Sends all further output to `file`, or to the spooler again when it is null. What the buffer
// gathered for the spooler since its last flush was appended for the page being printed, so
// it goes to the file first.
BOOL SetOutputFile(PDEV& pdev, HANDLE file);

// Writes what the buffer holds to the spooler, also while an output file is set; TRUE
// without writing when the buffer is empty or kAborted is set.
BOOL FlushOutput(PDEV& pdev);
