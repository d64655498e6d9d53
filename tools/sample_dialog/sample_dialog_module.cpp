// The sample dialog's resource module holds its template only.
#include <windows.h>

DLLEXPORT BOOL WINAPI DllInitialize() {
    return TRUE;
}
