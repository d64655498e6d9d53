// The monitor's debug log: lines to the debugger while the debug switch is on. Each line is
// formatted once into a bounded buffer; outside text (printer and port names, replies) is always
// an argument, never part of the format.
#pragma once

namespace monitor {

// Narrow printf formatting with the system's semantics (%S takes a wide string).
void DebugLog(const char* format, ...);

}  // namespace monitor
