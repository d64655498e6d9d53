// The common controls' initialisation. Their classes are registered with the window system's
// own, as in a process that has the common controls library loaded, so a dialog template may
// name them whether or not its program asked first.
#include <commctrl.h>

#include <platform_extensions.h>
#include <windows.h>

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX))
        return platform::Fail(ERROR_INVALID_PARAMETER);
    return TRUE;
}

void InitCommonControls() {}
