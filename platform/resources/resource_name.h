// A resource type or name, a dialog's menu or class, as the binary formats store them:
// 0xFFFF and a 16-bit ordinal, or a zero-terminated UTF-16 string.
#pragma once

#include <compare>
#include <optional>
#include <string>

#include <windows.h>

#include "resources/byte_reader.h"

namespace platform::resources {

struct NameOrOrdinal {
    WORD ordinal = 0;  // 0 for a string (or, in a dialog template, for nothing at all)
    std::u16string name;

    bool operator==(const NameOrOrdinal&) const = default;
};

NameOrOrdinal ReadNameOrOrdinal(ByteReader& reader);

// A type or name as lookups compare it: its ordinal, or its string in lower case.
struct ResourceKey {
    WORD ordinal = 0;
    std::u16string lowered;

    auto operator<=>(const ResourceKey&) const = default;
};

ResourceKey KeyOf(const NameOrOrdinal& stored);
// The key `id` (MAKEINTRESOURCEW(n), "#n", or a name) looks for; nothing for
// MAKEINTRESOURCEW(0), which names no resource.
std::optional<ResourceKey> KeyOf(LPCWSTR id);

}  // namespace platform::resources
