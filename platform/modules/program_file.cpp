#include "modules/program_file.h"

#include <filesystem>

#include <platform_extensions.h>

namespace platform {

std::u16string ProgramFilePath() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::u16string() : WindowsPath(program);
}

}  // namespace platform
