// The window system's test driver: finds windows and controls, gives a person's input (the
// real mouse and keyboard message sequences, on the layer's clock), reads what controls show
// and saves windows as PNG images.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <windows.h>

namespace testing_support {

// Dispatches every message waiting for the calling thread, those of dialogs through
// IsDialogMessageW.
void DispatchPending();

// The first window under `parent` (all top-level windows of the process when null), depth
// first in z-order, whose class or title is this; null when there is none.
HWND FindByClass(HWND parent, std::u16string_view className);
HWND FindByTitle(HWND parent, std::u16string_view title);
// A control of a dialog by id (the first of a repeated id); null when there is none.
HWND FindControl(HWND dialog, int id);

// The mouse: a click or double click at a client point of `hwnd` or at its centre, a move
// without a button (hover), a drag with the left button from one client point to another.
void ClickAt(HWND hwnd, POINT client);
void Click(HWND hwnd);
void DoubleClick(HWND hwnd);
void Hover(HWND hwnd, POINT client);
void Drag(HWND hwnd, POINT from, POINT to);
// The user clicks tab `index` of a tab control.
void ClickTab(HWND tabControl, int index);
// The keyboard, to the window that has the focus: a key pressed and released (with Shift held
// when asked), text typed character by character.
void PressKey(UINT virtualKey, bool shift = false);
void TypeText(std::u16string_view text);
// The user picks an item of a list box or combo box by its text, with the mouse; false when
// the control has no such item.
bool SelectItem(HWND control, std::u16string_view text);

std::u16string TextOf(HWND hwnd);
UINT CheckStateOf(HWND button);
bool IsEnabled(HWND hwnd);
bool IsVisible(HWND hwnd);
// The items of a list box or combo box.
std::vector<std::u16string> ItemsOf(HWND control);
// The window's rectangle in the client coordinates of `reference` (the screen when null).
RECT RectOf(HWND hwnd, HWND reference = nullptr);
bool SaveAsPng(HWND hwnd, const std::filesystem::path& file);

}  // namespace testing_support
