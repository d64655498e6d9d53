// Sends one finished job through its printer's port monitor: StartDocPort, WritePort in
// pieces until the spool file is sent, EndDocPort; then removes the job, or keeps it as
// printed. A failing call is retried after a wait on the clock while the job shows
// JOB_STATUS_ERROR; a deleted or restarted job stops.
#pragma once

#include <atomic>
#include <memory>

#include "spooler/port_monitors.h"
#include "spooler/printer_store.h"

namespace platform::spooler {

inline constexpr DWORD kPortRetryDelayMs = 5000;

// `port` is opened on first use and stays open for the next job; `stopping` ends the send
// early, leaving the job to be sent again.
void SendJob(const PrinterRecord& printer, DWORD jobId, std::unique_ptr<MonitorPort>& port,
             const std::atomic<bool>& stopping);

}  // namespace platform::spooler
