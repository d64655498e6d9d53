#include "resources/module_resources.h"

#include <algorithm>
#include <mutex>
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

std::shared_ptr<const ResourceIndex> ReadIndex(HMODULE module) {
    ResEntries read = ReadResEntries(ResourceImage(module));
    if (read.damagedAt)
        ReportDamage(module, *read.damagedAt);
    return std::make_shared<const ResourceIndex>(std::move(read.entries));
}

// The indexes of the modules read so far, kept until a module is let go.
struct IndexCache {
    std::mutex mutex;
    uint64_t releases = 0;
    std::map<HMODULE, std::shared_ptr<const ResourceIndex>> indexes;
};

IndexCache& Cache() {
    static IndexCache* cache = new IndexCache;  // never destroyed: threads may outlive main
    return *cache;
}

std::shared_ptr<const ResourceIndex> KnownIndex(HMODULE module) {
    IndexCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    if (const uint64_t releases = ModuleReleases(); releases != cache.releases) {
        cache.indexes.clear();
        cache.releases = releases;
    }
    const auto known = cache.indexes.find(module);
    return known != cache.indexes.end() ? known->second : nullptr;
}

// Keeps an index read while `releases` modules had been let go, unless one went since. The
// image is read outside the lock: reading may call into the loader, which may be calling in.
void Remember(HMODULE module, std::shared_ptr<const ResourceIndex> index, uint64_t releases) {
    IndexCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    if (releases == ModuleReleases() && releases == cache.releases)
        cache.indexes[module] = std::move(index);
}

}  // namespace

ResourceIndex::ResourceIndex(std::vector<ResEntry> entries) : entries_(std::move(entries)) {
    for (size_t index = 0; index < entries_.size(); ++index) {
        const ResourceKey type = KeyOf(entries_[index].type);
        byTypeAndName_[{type, KeyOf(entries_[index].name)}].push_back(index);
        types_.insert(type);
    }
}

std::vector<const ResEntry*> ResourceIndex::Named(LPCWSTR type, LPCWSTR name) const {
    const std::optional<ResourceKey> typeKey = KeyOf(type);
    const std::optional<ResourceKey> nameKey = KeyOf(name);
    std::vector<const ResEntry*> named;
    if (!typeKey || !nameKey)
        return named;
    if (const auto found = byTypeAndName_.find({*typeKey, *nameKey});
        found != byTypeAndName_.end()) {
        for (const size_t index : found->second)
            named.push_back(&entries_[index]);
    }
    return named;
}

bool ResourceIndex::HasType(LPCWSTR type) const {
    const std::optional<ResourceKey> key = KeyOf(type);
    return key && types_.contains(*key);
}

const ResEntry* ResourceIndex::EntryAt(HRSRC resource) const {
    const auto* header = reinterpret_cast<const BYTE*>(resource);
    const auto found = std::lower_bound(
        entries_.begin(), entries_.end(), header,
        [](const ResEntry& entry, const BYTE* wanted) { return entry.header < wanted; });
    return found != entries_.end() && found->header == header ? &*found : nullptr;
}

std::shared_ptr<const ResourceIndex> ModuleResources(HMODULE module) {
    if (module == nullptr)
        module = ProgramModule();
    if (std::shared_ptr<const ResourceIndex> known = KnownIndex(module))
        return known;
    const uint64_t releases = ModuleReleases();
    if (!ModuleFile(module))
        return nullptr;
    std::shared_ptr<const ResourceIndex> index = ReadIndex(module);
    Remember(module, index, releases);
    return index;
}

}  // namespace platform::resources
