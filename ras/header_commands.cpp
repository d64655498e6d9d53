#include "header_commands.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "output_buffer.h"

void AppendLiteral(PDEV& pdev, std::string_view bytes) {
    if (!(pdev.Flags & kAborted)) {
        AppendOutput(pdev, bytes.data(), static_cast<DWORD>(bytes.size()));
    }
}

void AppendCommand(PDEV& pdev, const char* format, ...) {
    if (pdev.Flags & kAborted) {
        return;
    }
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(pdev.CommandText, sizeof(pdev.CommandText), format, args);
    va_end(args);
    if (length > 0) {
        const size_t kept = std::min(static_cast<size_t>(length), sizeof(pdev.CommandText) - 1);
        AppendOutput(pdev, pdev.CommandText, static_cast<DWORD>(kept));
    }
}
