// Scroll bars: the scroll bar control and the scroll bars of a window's frame.
#pragma once

#include <windows.h>

namespace platform::user {

// Draws a window's own scroll bar (SB_HORZ or SB_VERT) into `area` of its window DC.
void PaintWindowScrollBar(HWND hwnd, HDC hdc, int bar, const RECT& area);
// A press on a window's own scroll bar (WM_NCLBUTTONDOWN on HTVSCROLL or HTHSCROLL): the
// window gets WM_VSCROLL or WM_HSCROLL for the part pressed.
void PressWindowScrollBar(HWND hwnd, int bar, POINT screen);

}  // namespace platform::user
