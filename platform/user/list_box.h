// The list box, also as the list of a combo box.
#pragma once

#include <windows.h>

namespace platform::user {

// A list box with this style serves a combo box: it notifies its owner and tells it when the
// user has chosen an item.
constexpr DWORD kComboListStyle = 0x8000;
// Sent by a combo box's list to the combo box when the user has chosen (wParam TRUE) or left the
// list without choosing (FALSE).
constexpr UINT kComboListDone = WM_USER + 0x100;

void RegisterListBoxClasses();

}  // namespace platform::user
