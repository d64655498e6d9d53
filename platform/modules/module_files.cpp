#include "modules/module_files.h"

#include "base/process_info.h"
#include "base/win_errors.h"

// Copies a file name with the system's rule: a name that does not fit is cut to the
// buffer, terminated, and reported with ERROR_INSUFFICIENT_BUFFER and the buffer size.
static DWORD CopyFileName(const std::u16string& name, LPWSTR out, DWORD size) {
    if (out == nullptr || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (name.size() >= size) {
        name.copy(out, size - 1);
        out[size - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    name.copy(out, name.size());
    out[name.size()] = 0;
    return static_cast<DWORD>(name.size());
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
    if (module != nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    return CopyFileName(platform::ProgramFilePath(), fileName, size);
}
