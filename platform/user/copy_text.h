// Filling a caller's text buffer, as the calls and messages that answer with a text do.
#pragma once

#include <algorithm>
#include <string_view>

#include <windows.h>

namespace platform::user {

// Copies as much of `text` as fits, with its terminator, into a buffer of `size` characters
// (at least one); answers the count copied.
inline size_t CopyText(std::u16string_view text, LPWSTR buffer, size_t size) {
    const size_t count = std::min(text.size(), size - 1);
    std::copy_n(text.begin(), count, buffer);
    buffer[count] = 0;
    return count;
}

}  // namespace platform::user
