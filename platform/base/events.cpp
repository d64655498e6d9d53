// Auto- and manual-reset events.
#include <platform_extensions.h>
#include <windows.h>

#include "base/clock.h"
#include "base/waitable.h"

namespace {

class Event final : public platform::Waitable {
public:
    Event(bool manualReset, bool signalled) : manualReset_(manualReset), signalled_(signalled) {}

    DWORD TryTake() override {
        if (!signalled_)
            return WAIT_TIMEOUT;
        if (!manualReset_)
            signalled_ = false;
        return WAIT_OBJECT_0;
    }
    void GiveBack() override {
        if (!manualReset_)
            signalled_ = true;
    }
    void Set(bool signalled) { signalled_ = signalled; }

private:
    const bool manualReset_;
    bool signalled_;  // guarded by ClockWaitMutex()
};

BOOL SetEventState(HANDLE handle, bool signalled) {
    const auto event = platform::FindWaitable<Event>(handle);
    if (!event)
        return FALSE;
    {
        std::lock_guard lock(platform::ClockWaitMutex());
        event->Set(signalled);
    }
    if (signalled)
        platform::NotifyClockWaiters();
    return TRUE;
}

}  // namespace

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR name) try {
    if (name != nullptr)
        return platform::Fail<HANDLE>(ERROR_NOT_SUPPORTED);
    return platform::Waitables().Add(std::make_shared<Event>(manualReset, initialState));
}
EXPORT_GUARD(nullptr)

BOOL SetEvent(HANDLE event) try { return SetEventState(event, true); }
EXPORT_GUARD(FALSE)

BOOL ResetEvent(HANDLE event) try { return SetEventState(event, false); }
EXPORT_GUARD(FALSE)
