// Escapes that feed the job output: raw data passed through unchanged, and the file that takes
// the output of each card of a split document.
#include <platform_extensions.h>

#include "escapes.h"
#include "output_buffer.h"

namespace {

constexpr size_t kCountBytes = sizeof(WORD);

}  // namespace

ULONG PassThroughEscape(PDEV& pdev, const EscapeCall& call) {
    const auto count = call.Read<WORD>(0);
    if (!count || !call.InputHolds(kCountBytes + *count))
        return platform::Fail(ERROR_INVALID_PARAMETER, kEscapeRefused);
    if (pdev.Flags & kAborted)
        return *count;
    return AppendOutput(pdev, call.input + kCountBytes, *count) ? *count : kEscapeRefused;
}

// Only 0 or a file of this process that is open for writing: the value is a handle of the
// layer's table, never a descriptor.
ULONG OutputFileEscape(PDEV& pdev, const EscapeCall& call) {
    const auto value = call.Read<DWORD>(0);
    if (!value)
        return platform::Fail(ERROR_INVALID_PARAMETER, ULONG{0});
    const auto file = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(*value));
    if (file != nullptr && !platform::IsWritableFileHandle(file))
        return 0;
    return SetOutputFile(pdev, file) ? 1 : 0;
}
