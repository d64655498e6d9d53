// WaitForSingleObject and WaitForMultipleObjects on the layer's clock.
#include <vector>

#include <platform_extensions.h>
#include <windows.h>

#include "base/clock.h"
#include "base/waitable.h"

namespace {

using Objects = std::vector<std::shared_ptr<platform::Waitable>>;

// How often a wait looks again at objects that change in other processes.
constexpr DWORD kForeignPollMs = 5;

// Takes the first signalled object; its WAIT_OBJECT_0 or WAIT_ABANDONED code plus its index.
bool TakeAny(const Objects& objects, DWORD& result) {
    for (DWORD i = 0; i < objects.size(); ++i) {
        const DWORD taken = objects[i]->TryTake();
        if (taken != WAIT_TIMEOUT) {
            result = taken + i;
            return true;
        }
    }
    return false;
}

// Takes every object or none; an abandoned mutex among them gives WAIT_ABANDONED_0 plus its
// index.
bool TakeAll(const Objects& objects, DWORD& result) {
    result = WAIT_OBJECT_0;
    for (DWORD i = 0; i < objects.size(); ++i) {
        const DWORD taken = objects[i]->TryTake();
        if (taken == WAIT_TIMEOUT) {
            while (i-- > 0)
                objects[i]->GiveBack();
            return false;
        }
        if (taken == WAIT_ABANDONED && result == WAIT_OBJECT_0)
            result = WAIT_ABANDONED_0 + i;
    }
    return true;
}

}  // namespace

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll,
                             DWORD milliseconds) try {
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr)
        return platform::Fail(ERROR_INVALID_PARAMETER, WAIT_FAILED);
    Objects objects;
    bool foreign = false;
    for (DWORD i = 0; i < count; ++i) {
        auto object = platform::Waitables().Find(handles[i]);
        if (!object)
            return platform::Fail(ERROR_INVALID_HANDLE, WAIT_FAILED);
        foreign = foreign || object->ChangesElsewhere();
        objects.push_back(std::move(object));
    }
    DWORD result = WAIT_TIMEOUT;
    std::unique_lock lock(platform::ClockWaitMutex());
    const bool taken = platform::WaitOnClock(
        lock, milliseconds,
        [&] { return waitAll ? TakeAll(objects, result) : TakeAny(objects, result); },
        foreign ? kForeignPollMs : 0);
    return taken ? result : WAIT_TIMEOUT;
}
EXPORT_GUARD(WAIT_FAILED)

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
    return WaitForMultipleObjects(1, &object, FALSE, milliseconds);
}
