// Windows paths on the Linux file system. Drive letters A: to Y: are folders under the
// root directory ("C:\Windows" is <root>/c/Windows); Z: is the Linux file system itself.
// Existing components are matched ignoring case; ".." never climbs above a drive.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The root directory: the PLATFORM_ROOT environment variable, else
// $XDG_DATA_HOME/winroot (~/.local/share/winroot).
std::filesystem::path RootDirectory();
// Sets the root for this process and for the processes it starts.
void SetRootDirectory(const std::filesystem::path& root);

// The host path of a Windows path; nothing for a path the layer cannot map (a UNC or
// device path, an empty path). Relative paths are relative to the current directory.
std::optional<std::filesystem::path> HostPath(std::u16string_view windowsPath);
// The Windows path of a host path: under the root through its drive, else through Z:.
std::u16string WindowsPath(const std::filesystem::path& hostPath);

}  // namespace platform
