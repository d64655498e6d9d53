// The driver's user-interface library installed in the test root's driver directory with the
// English language modules, loaded from there as the spooler loads it.
#pragma once

#include "windows.h"

inline constexpr const WCHAR* kInstalledCvauiPath =
    u"C:\\Windows\\system32\\spool\\drivers\\x64\\3\\cvaui.dll";

// Copies cvaui, cvameng and cvamusa into the driver directory and loads cvaui; null (with a
// test failure) when it does not load.
HMODULE LoadInstalledCvaui();

// An export of the loaded library, as a pointer to the declared function's type.
template <typename Function>
Function* CvauiExport(HMODULE cvaui, const char* name) {
    return reinterpret_cast<Function*>(GetProcAddress(cvaui, name));
}
