// The entries of a compiled resource file (.res): each a RESOURCEHEADER (sizes, type, name,
// language) followed by its data, every header and data block starting on a DWORD boundary.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include <windows.h>

#include "resources/resource_name.h"

namespace platform::resources {

// The fixed fields that end every RESOURCEHEADER, after its type and name.
#pragma pack(push, 1)
struct ResourceHeaderTail {
    DWORD dataVersion;
    WORD memoryFlags;
    WORD languageId;
    DWORD version;
    DWORD characteristics;
};
#pragma pack(pop)
static_assert(sizeof(ResourceHeaderTail) == 16);
static_assert(offsetof(ResourceHeaderTail, languageId) == 6);

struct ResEntry {
    NameOrOrdinal type;
    NameOrOrdinal name;
    WORD language;
    const BYTE* header;  // where the entry starts: the resource's HRSRC
    std::span<const BYTE> data;
};

struct ResEntries {
    std::vector<ResEntry> entries;
    std::optional<size_t> damagedAt;  // offset of the first entry that could not be read
};

// Reads the entries up to the end or to the first damaged one; the leading empty entry of
// every .res file is skipped.
ResEntries ReadResEntries(std::span<const BYTE> image);

}  // namespace platform::resources
