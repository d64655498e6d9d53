// A resource module (a language module or the bitmap module) holds resources only; its one
// export answers that it is there.
#include <platform_extensions.h>
#include <windows.h>

DLLEXPORT BOOL WINAPI DllInitialize() try { return TRUE; }
EXPORT_GUARD(FALSE)
