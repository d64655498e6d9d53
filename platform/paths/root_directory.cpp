#include "paths/root_directory.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include <platform_extensions.h>

namespace platform {

bool EnsureRootDirectory() {
    const std::filesystem::path root = RootDirectory();
    std::error_code error;
    std::filesystem::create_directories(root.parent_path(), error);
    if (mkdir(root.c_str(), 0700) == 0 || errno == EEXIST)
        return true;
    return false;
}

}  // namespace platform
