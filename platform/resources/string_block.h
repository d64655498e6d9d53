// String tables: string `id` lives in block id / 16 + 1 (an RT_STRING resource) as entry
// id % 16; a block holds sixteen strings, each a WORD length and that many UTF-16 units.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include <windows.h>

namespace platform::resources {

inline WORD StringBlockOf(UINT id) {
    return static_cast<WORD>((id & 0xFFFF) / 16 + 1);
}

struct CountedString {
    const WCHAR* text;  // inside the block; not terminated
    size_t length;
};

// The entry of `id` in its block; nothing when the entry is empty or the block too short.
std::optional<CountedString> StringInBlock(std::span<const BYTE> block, UINT id);

}  // namespace platform::resources
