// The types of files a file dialog lists: the caller's filter pairs and the patterns
// ("*.bmp;*.dib") that a file name is matched against.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

namespace comdlg32 {

struct FileFilter {
    std::u16string description;
    std::u16string patterns;
};

// The pairs of a list of NUL-separated strings ended by an empty string; a description
// without its pattern is dropped.
std::vector<FileFilter> ReadFilters(LPCWSTR list);

bool HasWildcards(std::u16string_view text);

// True when `name` matches one of the ";"-separated patterns, ignoring case; "*" matches any
// run of characters, "?" one character, and "*.*" every name, with an extension or without.
bool MatchesPatterns(std::u16string_view name, std::u16string_view patterns);

}  // namespace comdlg32
