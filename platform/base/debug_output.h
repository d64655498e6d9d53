// Debug output, which tests can capture.
#pragma once

#include <functional>
#include <string>

#include "base/win_types.h"

void OutputDebugStringW(LPCWSTR text);
void OutputDebugStringA(LPCSTR text);

namespace platform {

using DebugOutputSink = std::function<void(const std::u16string& text)>;
// Replaces where debug output goes; an empty sink restores the default, which writes to
// standard error when the environment variable PLATFORM_DEBUG_OUTPUT is set.
void SetDebugOutputSink(DebugOutputSink sink);

}  // namespace platform
