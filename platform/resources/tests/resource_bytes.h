// The bytes of a resource of the test module, for the parsers' tests.
#pragma once

#include <span>
#include <vector>

#include <windows.h>

inline std::span<const BYTE> ResourceBytes(WORD id, LPCWSTR type) {
    const HMODULE module = LoadLibraryW(u"resource_test_module.dll");
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), type);
    if (found == nullptr)
        return {};
    return {static_cast<const BYTE*>(LoadResource(module, found)), SizeofResource(module, found)};
}
