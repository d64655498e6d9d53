// The file dialog's window: its lists follow the folder and the type of files, OK checks the
// typed name against the caller's flags and hands the chosen file back.
#pragma once

#include <commdlg.h>

#include <windows.h>

namespace comdlg32 {

struct FileDialogRequest {
    OPENFILENAMEW* ofn;
    bool save;
};

// The dialog procedure; WM_INITDIALOG's lParam is the FileDialogRequest. The dialog ends
// with TRUE when a file was chosen and written into the record, FALSE otherwise.
INT_PTR CALLBACK FileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace comdlg32
