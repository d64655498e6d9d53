#include "spooler/spool_files.h"

#include <cinttypes>
#include <cstdio>

#include <platform_extensions.h>
#include <platform_test_controls.h>
#include <windows.h>

#include "files/system_errors.h"

namespace platform::spooler {
namespace {

constexpr size_t kMaxIdDigits = 10;  // a DWORD
constexpr char16_t kSpoolSuffix[] = u".SPL";

std::u16string JobNumber(DWORD jobId) {
    char text[16];
    std::snprintf(text, sizeof text, "%05u", jobId);
    return Utf8ToUtf16(text);
}

std::u16string HashText(uint64_t hash) {
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, hash);
    return Utf8ToUtf16(text);
}

uint64_t FoldedNameHash(std::u16string_view name) {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const char16_t c : name) {
        hash = (hash ^ towupper(c)) * 1099511628211ull;
    }
    return hash;
}

}  // namespace

std::u16string SpoolDirectory() {
    WCHAR system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    return std::u16string(system) + u"\\spool\\PRINTERS";
}

std::u16string SpoolFilePath(DWORD jobId) {
    return SpoolDirectory() + u"\\" + JobNumber(jobId) + kSpoolSuffix;
}

size_t MaxSpoolFilePathChars() {
    return SpoolDirectory().size() + 1 + kMaxIdDigits + std::size(kSpoolSuffix);
}

std::optional<std::filesystem::path> SpoolFileHostPath(DWORD jobId) {
    return HostPath(SpoolFilePath(jobId));
}

DWORD EnsureSpoolDirectory() {
    const auto directory = HostPath(SpoolDirectory());
    if (!directory)
        return ERROR_PATH_NOT_FOUND;
    std::error_code error;
    std::filesystem::create_directories(*directory, error);
    return error ? ErrorFromErrno(error.value()) : ERROR_SUCCESS;
}

void DeleteSpoolFile(DWORD jobId) {
    if (const auto path = SpoolFileHostPath(jobId)) {
        std::error_code ignored;
        std::filesystem::remove(*path, ignored);
    }
}

std::optional<std::filesystem::path> QueueLockPath(std::u16string_view printerName) {
    return HostPath(SpoolDirectory() + u"\\" + HashText(FoldedNameHash(printerName)) + u".LCK");
}

}  // namespace platform::spooler
