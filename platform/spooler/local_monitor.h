// The built-in local port monitor: file ports. A port named like a file path writes each job
// to that file, created or overwritten per job; "FILE:" writes to the job's output file.
#pragma once

#include <string_view>

#include <winsplp.h>

namespace platform::spooler {

inline constexpr char16_t kLocalMonitorName[] = u"Local Port";

const MONITOR2& LocalMonitor();
bool IsLocalFilePort(std::u16string_view portName);

}  // namespace platform::spooler
