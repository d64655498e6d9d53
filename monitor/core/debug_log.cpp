#include "debug_log.h"

#include <cstdarg>

#include <strsafe.h>
#include <windows.h>

#include "monitor_state.h"

namespace monitor {

void DebugLog(const char* format, ...) {
    if (DebugSwitch() == 0)
        return;
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    StringCchVPrintfA(line, sizeof(line), format, arguments);  // cut short when too long
    va_end(arguments);
    WCHAR wide[1024];
    const int length = MultiByteToWideChar(CP_ACP, 0, line, -1, wide, 1024);
    if (length > 0)
        OutputDebugStringW(wide);
}

}  // namespace monitor
