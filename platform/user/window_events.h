// What happens to windows, for a front that shows them on a desktop. Calls come on the thread
// of the window; an observer hands them on to its own thread.
#pragma once

#include <windows.h>

namespace platform::user {

class WindowObserver {
public:
    virtual ~WindowObserver() = default;
    virtual void Created(HWND) {}
    virtual void Destroyed(HWND) {}
    // Shown, hidden, moved, sized, retitled.
    virtual void Changed(HWND) {}
    // The pixels of a top-level window changed within `area` of its surface.
    virtual void Painted(HWND /*root*/, const RECT& /*area*/) {}
};

// The observer in place (one that does nothing until a front sets its own).
WindowObserver& WindowEvents();
void SetWindowObserver(WindowObserver* observer);

}  // namespace platform::user
