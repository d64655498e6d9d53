// The compiled resources embedded in a module: add_module_resources (cmake/ModuleResources.cmake)
// places the .res image and its size behind two symbols that the module exports. A module's
// image is read into an index once while it stays loaded.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <windows.h>

#include "resources/res_format.h"
#include "resources/resource_name.h"

namespace platform::resources {

inline constexpr char kResourceImageStart[] = "platform_resource_image_start";
inline constexpr char kResourceImageSize[] = "platform_resource_image_size";  // a uint64_t

// The entries of one resource image, found by type and name or by where they start.
class ResourceIndex {
public:
    explicit ResourceIndex(std::vector<ResEntry> entries);

    const std::vector<ResEntry>& Entries() const { return entries_; }
    // The entries of that type and name, in the image's order.
    std::vector<const ResEntry*> Named(LPCWSTR type, LPCWSTR name) const;
    bool HasType(LPCWSTR type) const;
    // The entry that starts at `resource`; null when none does.
    const ResEntry* EntryAt(HRSRC resource) const;

private:
    std::vector<ResEntry> entries_;  // in the image's order, so by address
    std::map<std::pair<ResourceKey, ResourceKey>, std::vector<size_t>> byTypeAndName_;
    std::set<ResourceKey> types_;
};

// The index of the module's resources (null: the running program); null when `module` is not
// a module. A module without resources has none; damage is reported as debug output when the
// image is read.
std::shared_ptr<const ResourceIndex> ModuleResources(HMODULE module);

}  // namespace platform::resources
