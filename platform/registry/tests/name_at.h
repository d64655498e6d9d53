// Enumeration one index at a time, as the registry's tests and benchmark walk keys.
#pragma once

#include <string>

#include <windows.h>

// The name at one index of a key's values or subkeys; empty when there is none.
inline std::u16string NameAt(HKEY key, DWORD index, bool subkeys) {
    WCHAR name[64];
    DWORD chars = 64;
    const LSTATUS status =
        subkeys ? RegEnumKeyExW(key, index, name, &chars, nullptr, nullptr, nullptr, nullptr)
                : RegEnumValueW(key, index, name, &chars, nullptr, nullptr, nullptr, nullptr);
    return status == ERROR_SUCCESS ? std::u16string(name, chars) : std::u16string();
}
