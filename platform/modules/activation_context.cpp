// Activation contexts change nothing here (winbase.h): one context stands for every record.
#include <platform_extensions.h>
#include <windows.h>

namespace {

// The one context handed out; its address is the handle.
const char theContext = 0;
thread_local ULONG_PTR activations = 0;

HANDLE TheContext() {
    return reinterpret_cast<HANDLE>(const_cast<char*>(&theContext));
}

}  // namespace

HANDLE CreateActCtxW(PCACTCTXW actCtx) {
    if (!actCtx || actCtx->cbSize != sizeof(ACTCTXW))
        return platform::Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    return TheContext();
}

void ReleaseActCtx(HANDLE) {}

BOOL ActivateActCtx(HANDLE actCtx, ULONG_PTR* cookie) {
    if (!cookie || (actCtx && actCtx != TheContext()))
        return platform::Fail(ERROR_INVALID_PARAMETER);
    *cookie = ++activations;
    return TRUE;
}

BOOL DeactivateActCtx(DWORD, ULONG_PTR cookie) {
    if (cookie == 0 || cookie > activations)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    activations = cookie - 1;
    return TRUE;
}
