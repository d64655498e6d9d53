// Commands of the card job header, appended to the job output: literal bytes, or a command
// formatted in the PDEV's own buffer. Nothing is appended once the job is aborted.
#pragma once

#include <string_view>

#include "pdev.h"

void AppendLiteral(PDEV& pdev, std::string_view bytes);

// printf-style; a command longer than the buffer is cut.
void AppendCommand(PDEV& pdev, const char* format, ...) __attribute__((format(printf, 2, 3)));

// "ON" or "OFF".
inline const char* OnOff(bool on) {
    return on ? "ON" : "OFF";
}
