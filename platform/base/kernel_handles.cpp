#include "base/kernel_handles.h"

#include <mutex>
#include <vector>

#include <platform_extensions.h>
#include <windows.h>

namespace platform {
namespace {

struct HandleKinds {
    std::mutex mutex;
    std::vector<CloseHandleOfKind> closers;
};

// Never destroyed: threads that outlive main may still close handles.
HandleKinds& Kinds() {
    static HandleKinds* kinds = new HandleKinds;
    return *kinds;
}

}  // namespace

bool RegisterHandleKind(CloseHandleOfKind close) {
    std::lock_guard lock(Kinds().mutex);
    Kinds().closers.push_back(close);
    return true;
}

}  // namespace platform

BOOL CloseHandle(HANDLE handle) try {
    std::vector<platform::CloseHandleOfKind> closers;
    {
        std::lock_guard lock(platform::Kinds().mutex);
        closers = platform::Kinds().closers;
    }
    for (const auto close : closers) {
        if (close(handle))
            return TRUE;
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}
EXPORT_GUARD(FALSE)
