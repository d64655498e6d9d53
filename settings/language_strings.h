// Texts of the loaded language module.
#pragma once

#include <windows.h>

constexpr int kLangStringChars = 1000;

// Text `id` of the loaded language module in the one process-wide buffer, which the next
// call overwrites; null when no module is loaded or the id has no text.
const WCHAR* LoadLangString(UINT id);
