// Strings from a module's string table.
#pragma once

#include "base/win_types.h"

// Copies string `id`, cut to bufferMax - 1 characters and terminated; the characters copied.
// With bufferMax 0, `buffer` receives a read-only pointer to the string inside the module (not
// terminated) and the answer is its length. A missing string gives 0 (and an empty buffer).
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferMax);
// The same in the ANSI code page; bufferMax 0 is not special.
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax);
