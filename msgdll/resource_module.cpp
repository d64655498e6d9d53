// A resource module (a language module or the bitmap module) holds resources only; its one
// export answers that it is there.
#include <windows.h>

DLLEXPORT BOOL WINAPI DllInitialize() {
    return TRUE;
}
