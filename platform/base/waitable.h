// Kernel objects that a thread can wait for (events, threads, mutexes), kept in one handle
// table. Their state is read and changed under ClockWaitMutex(), so a wait on the layer's clock
// sees every change; whoever signals an object calls NotifyClockWaiters afterwards.
#pragma once

#include <memory>

#include <windows.h>

#include "base/handle_table.h"

namespace platform {

class Waitable {
public:
    virtual ~Waitable() = default;
    // Under ClockWaitMutex(): takes the object when it is signalled (an auto-reset event is
    // reset, a mutex becomes owned) and gives WAIT_OBJECT_0 or WAIT_ABANDONED; WAIT_TIMEOUT
    // when it is not signalled.
    virtual DWORD TryTake() = 0;
    // Under ClockWaitMutex(): gives back what TryTake took, when a wait for all fails midway.
    virtual void GiveBack() = 0;
    // True when the object can change in another process, where no notification reaches
    // this one: waits on it look again at short real intervals.
    virtual bool ChangesElsewhere() const { return false; }
};

HandleTable<Waitable>& Waitables();

// The object of a handle when it is of type T, else null with ERROR_INVALID_HANDLE.
template <typename T>
std::shared_ptr<T> FindWaitable(HANDLE handle) {
    auto object = std::dynamic_pointer_cast<T>(Waitables().Find(handle));
    if (!object)
        SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

}  // namespace platform
