// The version resource (2.0.25.0) that every resource module of the package carries, as a
// resource-script block.
#pragma once

#include <string>
#include <string_view>

namespace module_version {

// A VERSIONINFO block for resource 1 naming the module's contents in FileDescription.
std::string VersionInfoBlock(std::string_view description);

}  // namespace module_version
