#include "resources/module_resources.h"

#include <string>

#include <platform_extensions.h>
#include <windows.h>

#include "modules/loaded_objects.h"

namespace platform::resources {
namespace {

std::span<const BYTE> ResourceImage(HMODULE module) {
    const auto* start = static_cast<const BYTE*>(ModuleSymbol(module, kResourceImageStart));
    const auto* size = static_cast<const uint64_t*>(ModuleSymbol(module, kResourceImageSize));
    if (start == nullptr || size == nullptr)
        return {};
    return {start, static_cast<size_t>(*size)};
}

void ReportDamage(HMODULE module, size_t offset) {
    WCHAR file[MAX_PATH] = {};
    GetModuleFileNameW(module, file, MAX_PATH);
    OutputDebugStringW((u"Resources of " + std::u16string(file) + u" are damaged at byte " +
                        Utf8ToUtf16(std::to_string(offset)) + u"\n")
                           .c_str());
}

}  // namespace

std::optional<std::vector<ResEntry>> ModuleResources(HMODULE module) {
    if (module == nullptr)
        module = ProgramModule();
    if (!ModuleFile(module))
        return std::nullopt;
    ResEntries read = ReadResEntries(ResourceImage(module));
    if (read.damagedAt)
        ReportDamage(module, *read.damagedAt);
    return std::move(read.entries);
}

std::optional<ResEntry> ModuleResourceEntry(HMODULE module, HRSRC resource) {
    const auto entries = ModuleResources(module);
    if (!entries)
        return std::nullopt;
    for (const ResEntry& entry : *entries) {
        if (entry.header == reinterpret_cast<const BYTE*>(resource))
            return entry;
    }
    return std::nullopt;
}

}  // namespace platform::resources
