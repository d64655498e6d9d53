// Reading a whole file into memory.
#pragma once

#include <optional>
#include <vector>

#include <windows.h>

// The file's bytes (opened for reading, shared for reading, existing files only); nothing, with
// the last error, when it does not open or cannot be read to its end.
std::optional<std::vector<BYTE>> ReadWholeFile(const WCHAR* fileName);
