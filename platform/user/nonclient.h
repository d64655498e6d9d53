// The non-client area: the frame and caption that styles give a window, where the mouse is in
// it, and how it is drawn.
#pragma once

#include <windows.h>

namespace platform::user {

// How far the client area lies inside the window on each side for these styles (scroll bars
// included when `scrollBars`).
RECT FrameInsets(DWORD style, DWORD exStyle, bool scrollBars);
// WM_NCHITTEST of DefWindowProc; `point` in screen coordinates.
LRESULT NonClientHitTest(HWND hwnd, POINT point);
// WM_NCPAINT of DefWindowProc: border, caption with its text and buttons, edges.
void PaintNonClient(HWND hwnd);
// The caption's buttons in window coordinates (empty rectangles for absent buttons).
struct CaptionButtons {
    RECT close;
    RECT maximize;
    RECT minimize;
};
CaptionButtons CaptionButtonsOf(HWND hwnd);

}  // namespace platform::user
