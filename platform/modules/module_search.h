// Where a module name leads: the shared object built for "x.dll" is "x.so".
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The name with ".dll", or no extension at all, replaced by ".so"; a trailing "." only
// means "no extension". Any other extension stays.
std::u16string SharedObjectName(std::u16string_view moduleName);
// True for a path (a separator or a drive) rather than a bare file name.
bool NamesDirectory(std::u16string_view moduleName);
// The file that loading `moduleName` would map: a path through the path mapping; a bare name
// in the running program's directory, the system directory (and the layer's stand-ins for the
// system's libraries), then the current directory.
std::optional<std::filesystem::path> FindModuleFile(std::u16string_view moduleName);

}  // namespace platform
