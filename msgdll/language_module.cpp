// A language module holds resources only; its one export answers that it is there.
#include "base/win_types.h"

DLLEXPORT BOOL WINAPI DllInitialize() {
    return TRUE;
}
