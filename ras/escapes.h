// The escapes that DrvEscape hands on, by their concern. Each answers as DrvEscape does.
#pragma once

#include "escape_call.h"
#include "pdev.h"

// PASSTHROUGH and the raw-data escape: a u16 count, then that many bytes for the job output.
ULONG PassThroughEscape(PDEV& pdev, const EscapeCall& call);
// The per-card output file: four bytes, the low 32 bits of a file handle of this process; 0
// sends the output to the spooler again.
ULONG OutputFileEscape(PDEV& pdev, const EscapeCall& call);

// The whole DEVMODE: its copy, its replacement, its size; and the printer's name.
ULONG GetDevmodeEscape(PDEV& pdev, const EscapeCall& call);
ULONG SetDevmodeEscape(PDEV& pdev, const EscapeCall& call);
ULONG DevmodeSizeEscape(PDEV& pdev, const EscapeCall& call);
ULONG PrinterNameEscape(PDEV& pdev, const EscapeCall& call);

// One setting by its sub-command: read into the output, or changed.
ULONG GetSettingEscape(PDEV& pdev, const EscapeCall& call);
ULONG SetSettingEscape(PDEV& pdev, const EscapeCall& call);
