// The fixed 32-character name fields of the DEVMODE and the form records.
#pragma once

#include <string_view>

#include <windows.h>

constexpr size_t kNameFieldChars = 32;

// Copies at most 31 characters of `name` into a 32-character field and zero-fills the rest.
void CopyWideName32(WCHAR* field, std::u16string_view name);
// The same for a terminated name or another 32-character field (read up to 31 characters).
void CopyWideName32(WCHAR* field, const WCHAR* name);

// Converts `name` to the ANSI code page into a 32-byte field; the last byte is always 0.
void WideToAnsiName32(CHAR* field, const WCHAR* name);
