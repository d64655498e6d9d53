// Building a dialog and its controls from an extended dialog template.
#pragma once

#include <windows.h>

namespace platform::user {

// A template given in memory has no size of its own; it is read no further than this.
constexpr size_t kInMemoryTemplateSize = 1 << 20;

// Styles a dialog gets in place of its template's, as a property sheet makes its pages.
struct StyleChange {
    DWORD remove = 0;
    DWORD add = 0;
    DWORD addEx = 0;
};

// Makes the dialog (hidden), its controls, sends WM_SETFONT and WM_INITDIALOG and sets the
// focus as the answer asks; shows it when the template says WS_VISIBLE and `mayShow`. Null
// with the last error when the template is bad or a control cannot be made.
HWND BuildDialog(HINSTANCE instance, const void* dialogTemplate, size_t size, HWND owner,
                 DLGPROC dialogProc, LPARAM initParam, bool mayShow, StyleChange change = {});
// The template's bytes from a module; null when it has none of that name.
const void* FindDialogTemplate(HINSTANCE instance, LPCWSTR name, size_t* size);

}  // namespace platform::user
