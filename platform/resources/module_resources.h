// The compiled resources embedded in a module: add_module_resources (cmake/ModuleResources.cmake)
// places the .res image and its size behind two symbols that the module exports.
#pragma once

#include <optional>

#include <windows.h>

#include "resources/res_format.h"

namespace platform::resources {

inline constexpr char kResourceImageStart[] = "platform_resource_image_start";
inline constexpr char kResourceImageSize[] = "platform_resource_image_size";  // a uint64_t

// The entries of the module's resources (null: the running program); nothing when `module`
// is not a module. A module without resources has none; damage is reported as debug output.
std::optional<std::vector<ResEntry>> ModuleResources(HMODULE module);

// The entry that starts at `resource` among the module's resources.
std::optional<ResEntry> ModuleResourceEntry(HMODULE module, HRSRC resource);

}  // namespace platform::resources
