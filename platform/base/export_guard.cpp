#include <cstdio>
#include <new>
#include <stdexcept>

#include <platform_extensions.h>
#include <windows.h>

namespace platform {

void NoteFailedCall(const char* function) noexcept {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    } catch (const std::length_error&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    } catch (...) {
        char line[160];
        std::snprintf(line, sizeof(line), "%s: unexpected exception\n", function);
        OutputDebugStringA(line);
        SetLastError(ERROR_INTERNAL_ERROR);
    }
}

}  // namespace platform
