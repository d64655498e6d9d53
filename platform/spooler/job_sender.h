// Sends one finished job through its printer's port (and language monitor): StartDocPort,
// WritePort in pieces until the spool file is sent, EndDocPort; then removes the job, or keeps
// it as printed. A failing call is retried after a wait on the clock while the job shows
// JOB_STATUS_ERROR; a deleted or restarted job stops.
#pragma once

#include <atomic>
#include <memory>

#include "spooler/port_monitors.h"
#include "spooler/printer_store.h"

namespace platform::spooler {

inline constexpr DWORD kPortRetryDelayMs = 5000;

// `port` is the printer's open port, taken on first use; `stopping` ends the send early,
// leaving the job to be sent again.
void SendJob(const PrinterRecord& printer, DWORD jobId, std::shared_ptr<MonitorPort>& port,
             const std::atomic<bool>& stopping);

// A language monitor reports the job's last page ejected: a job it was sent through is printed
// (and goes, unless its printer keeps printed jobs); a job still being sent is when its
// EndDocPort returns.
void NoteLastPageEjected(const std::u16string& printerName, DWORD jobId);

}  // namespace platform::spooler
