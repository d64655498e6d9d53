// A resource type or name, a dialog's menu or class, as the binary formats store them:
// 0xFFFF and a 16-bit ordinal, or a zero-terminated UTF-16 string.
#pragma once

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

// Whether `id` (MAKEINTRESOURCEW(n), "#n", or a name compared ignoring case) names `stored`.
bool NamesResource(LPCWSTR id, const NameOrOrdinal& stored);

}  // namespace platform::resources
