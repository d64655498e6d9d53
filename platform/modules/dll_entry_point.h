// A module's entry point, the stand-in for DllMain: the layer calls it with
// DLL_PROCESS_ATTACH when LoadLibraryW first loads the module (FALSE refuses the load) and
// with DLL_PROCESS_DETACH before the last reference is freed.
#pragma once

#include "base/win_types.h"

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1

using DllEntryPointFunction = BOOL(WINAPI*)(HINSTANCE module, DWORD reason, LPVOID reserved);

// The exported name under which the layer finds a module's entry point.
inline constexpr char kDllEntryPointSymbol[] = "platform_dll_entry_point";

// Declares `function` as the module's entry point; use once, at file scope of one source.
#define DLL_ENTRY_POINT(function)                                                              \
    DLLEXPORT BOOL platform_dll_entry_point(HINSTANCE module, DWORD reason, LPVOID reserved) { \
        return function(module, reason, reserved);                                             \
    }
