// What the dialog manager keeps for each dialog window.
#pragma once

#include <windows.h>

namespace platform::user {

struct DialogState {
    HFONT font = nullptr;       // WM_GETFONT's answer
    HFONT ownedFont = nullptr;  // the template's font, deleted with the dialog
    SIZE baseUnits{};
    int defaultId = 0;
    HWND savedFocus = nullptr;
    bool ended = false;
    INT_PTR result = 0;
};

// The dialog manager's record of a dialog window; null for other windows.
DialogState* FindDialogState(HWND dialog);
DialogState& AddDialogState(HWND dialog);
void RemoveDialogState(HWND dialog);

}  // namespace platform::user
