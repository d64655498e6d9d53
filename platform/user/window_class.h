// Window classes: the registered classes of the process and the system's own control classes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <windows.h>

namespace platform::user {

struct WindowClass {
    ATOM atom = 0;
    std::u16string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int classExtra = 0;
    int windowExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON iconSmall = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::vector<BYTE> extra;
    bool system = false;  // a class of the window system, found for every instance
};

// A class by name or atom (MAKEINTATOM): the application's class of `instance` first, then a
// global or system class. Null with ERROR_CANNOT_FIND_WND_CLASS when there is none.
std::shared_ptr<WindowClass> FindWindowClass(LPCWSTR name, HINSTANCE instance);
// Registers a class of the window system (controls, dialogs); the same name twice is kept once.
void RegisterSystemClass(const WNDCLASSEXW& windowClass);
// Registers the window system's classes once per process.
void RegisterSystemClasses();

}  // namespace platform::user
