#include "base/process_info.h"

#include <filesystem>

#include <sys/syscall.h>
#include <unistd.h>

#include "paths/path_map.h"

HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)); }

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

DWORD GetCurrentThreadId() { return static_cast<DWORD>(syscall(SYS_gettid)); }

namespace platform {

std::u16string ProgramFilePath() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::u16string() : WindowsPath(program);
}

}  // namespace platform
