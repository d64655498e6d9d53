// CloseHandle for every kind of kernel handle. Each kind (files, and later events, threads,
// mutexes...) keeps its handles in its own table and registers the function that closes one.
#pragma once

#include <windows.h>

namespace platform {

// Closes `handle` when it belongs to the kind; false when it does not.
using CloseHandleOfKind = bool (*)(HANDLE handle);

// Registers a kind, usually from a static initialiser in the kind's source:
//   const bool registered = RegisterHandleKind(&CloseFileHandle);
bool RegisterHandleKind(CloseHandleOfKind close);

}  // namespace platform
