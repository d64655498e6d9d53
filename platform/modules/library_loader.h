// Loading modules: our shared objects stand for the package's DLLs ("x.dll" is the shared
// object "x.so"). Reference counts, entry-point calls and pinning follow the system's rules.
#pragma once

#include "base/win_types.h"

#define ERROR_DLL_INIT_FAILED 1114L

#define GET_MODULE_HANDLE_EX_FLAG_PIN 0x1
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x2
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x4

// A generic function pointer; callers cast it to the function's real type.
using FARPROC = void (*)();

// A full or relative Windows path is mapped under the root; a bare name is searched among the
// loaded modules, then in the running program's directory, the system directory and the
// current directory. A name without an extension gets ".dll".
HMODULE LoadLibraryW(LPCWSTR fileName);
// Only flags 0 is supported; `file` must be null.
HMODULE LoadLibraryExW(LPCWSTR fileName, HANDLE file, DWORD flags);
BOOL FreeLibrary(HMODULE module);

// A module of the process by file name or path, without a new reference; null: the program.
HMODULE GetModuleHandleW(LPCWSTR moduleName);
// With FROM_ADDRESS `moduleName` is an address inside the module. Takes a reference unless
// UNCHANGED_REFCOUNT; PIN keeps the module loaded until the process ends.
BOOL GetModuleHandleExW(DWORD flags, LPCWSTR moduleName, HMODULE* module);

// A function or variable the module itself exports (not one of its dependencies).
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
