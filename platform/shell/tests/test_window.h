// A message-only window with a test's procedure, to receive what the shell sends or posts.
#pragma once

#include <windows.h>

inline HWND MakeTestWindow(WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = u"ShellTestWindow";
    RegisterClassExW(&windowClass);  // fails harmlessly for the second window
    const HWND window = CreateWindowExW(0, u"ShellTestWindow", u"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                        nullptr, nullptr, nullptr);
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
    return window;
}
