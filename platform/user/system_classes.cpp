// The window system's own classes: the dialog class, the standard and the common controls.
#include <mutex>

#include <windows.h>

#include "user/control_classes.h"
#include "user/list_box.h"
#include "user/window_class.h"

namespace platform::user {
namespace {

void RegisterDialogClass() {
    WNDCLASSEXW dialogClass{};
    dialogClass.cbSize = sizeof dialogClass;
    dialogClass.style = CS_DBLCLKS | CS_SAVEBITS;
    dialogClass.lpfnWndProc = DefDlgProcW;
    dialogClass.cbWndExtra = DLGWINDOWEXTRA;
    dialogClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    dialogClass.lpszClassName = u"#32770";
    RegisterSystemClass(dialogClass);
}

}  // namespace

void RegisterSystemClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterDialogClass();
        RegisterButtonClass();
        RegisterComboBoxClass();
        RegisterEditClass();
        RegisterListBoxClasses();
        RegisterScrollBarClass();
        RegisterStaticClass();
        RegisterIpAddressClass();
        RegisterProgressClass();
        RegisterTabControlClass();
        RegisterTooltipClass();
        RegisterTrackBarClass();
        RegisterTreeViewClass();
        RegisterUpDownClass();
    });
}

}  // namespace platform::user
