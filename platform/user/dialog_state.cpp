#include "user/dialog_state.h"

#include <map>

#include "user/window.h"

namespace platform::user {
namespace {

std::map<HWND, DialogState>& States() {
    static std::map<HWND, DialogState> states;  // guarded by WindowLock()
    return states;
}

}  // namespace

DialogState* FindDialogState(HWND dialog) {
    std::lock_guard lock(WindowLock());
    const auto found = States().find(dialog);
    return found == States().end() ? nullptr : &found->second;
}

DialogState& AddDialogState(HWND dialog) {
    std::lock_guard lock(WindowLock());
    return States()[dialog];
}

void RemoveDialogState(HWND dialog) {
    std::lock_guard lock(WindowLock());
    States().erase(dialog);
}

}  // namespace platform::user
