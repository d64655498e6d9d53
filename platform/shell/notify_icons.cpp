/*
 * Keeps the notification-area icons in one process-wide list, guarded by a single mutex that also
 * guards the single observer. Shell_NotifyIconW checks the record size and the message. Change
 * then adds, modifies or removes the entry under the lock and returns a copy of it. Tell hands
 * that copy to the observer after the lock is released. NotifyIcons returns a snapshot of the
 * list. ActOnNotifyIcon posts an icon's callback message to its window, or deletes the icon when
 * that window is gone.
 */
#include "shell/notify_icons.h"

#include <shellapi.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <vector>

#include <platform_extensions.h>
#include <platform_test_controls.h>

#include "user/desktop_front.h"

namespace platform::shell {
namespace {

// A non-recursive mutex guards both Icons and Observer. No function here calls another function
// that takes it while it is still held.
std::mutex& IconLock() {
    static std::mutex lock;
    return lock;
}

// In the order they were added.
std::vector<NotifyIconState>& Icons() {
    static std::vector<NotifyIconState> icons;
    return icons;
}

NotifyIconObserver& Observer() {
    static NotifyIconObserver observer;
    return observer;
}

// A linear search on the pair of window and id, and the caller must hold IconLock. Returning end()
// means no such icon exists.
std::vector<NotifyIconState>::iterator Find(HWND window, UINT id) {
    return std::find_if(Icons().begin(), Icons().end(), [&](const NotifyIconState& icon) {
        return icon.window == window && icon.id == id;
    });
}

// The tip holds 64 characters in the first size of the record, 128 in the later ones; it is
// read no further than that, whether or not the caller terminated it.
std::u16string TipOf(const NOTIFYICONDATAW& data) {
    // Take the V1 size with 64 'x' and no terminator. find returns szTip+64, min cuts that to
    // szTip+63, and the tip is 63 characters; the last slot is always left out.
    const size_t capacity = data.cbSize == NOTIFYICONDATAW_V1_SIZE ? 64 : 128;
    const WCHAR* end = std::find(data.szTip, data.szTip + capacity, u'\0');
    return std::u16string(data.szTip, std::min(end, data.szTip + capacity - 1));
}

// Copies only the fields whose NIF_ flag is set, so a modify naming NIF_TIP alone keeps the
// callback message and icon as they were.
void Apply(const NOTIFYICONDATAW& data, NotifyIconState& icon) {
    if (data.uFlags & NIF_MESSAGE)
        icon.callbackMessage = data.uCallbackMessage;
    if (data.uFlags & NIF_ICON)
        icon.icon = data.hIcon;
    if (data.uFlags & NIF_TIP)
        icon.tip = TipOf(data);
}

// Any other cbSize, such as 100, is refused before more of the record is read.
bool KnownSize(DWORD size) {
    return size == NOTIFYICONDATAW_V1_SIZE || size == NOTIFYICONDATAW_V2_SIZE ||
           size == NOTIFYICONDATAW_V3_SIZE || size == sizeof(NOTIFYICONDATAW);
}

// Makes the change; the icon as it now stands, or nothing when the change is refused.
std::optional<NotifyIconState> Change(NotifyIconChange change, const NOTIFYICONDATAW& data) {
    std::lock_guard lock(IconLock());
    const auto found = Find(data.hWnd, data.uID);
    const bool known = found != Icons().end();
    // Refuses an add for a window and id already present, and a modify or delete for one that is
    // absent: known must differ from whether the change is an add.
    if (known == (change == NotifyIconChange::Added))
        return std::nullopt;
    switch (change) {
        case NotifyIconChange::Added:
            // A new icon starts with no callback message, no icon handle and an empty tip, then
            // Apply fills in only what the flags name.
            Icons().push_back({data.hWnd, data.uID, 0, nullptr, {}});
            Apply(data, Icons().back());
            return Icons().back();
        case NotifyIconChange::Modified:
            Apply(data, *found);
            return *found;
        case NotifyIconChange::Deleted: {
            // Copied before erase invalidates found, so the observer hears of the icon as it was,
            // tip included.
            NotifyIconState deleted = *found;
            Icons().erase(found);
            return deleted;
        }
    }
    return std::nullopt;
}

void Tell(NotifyIconChange change, const NotifyIconState& icon) {
    // The observer is copied under the lock and called outside it, so it can call NotifyIcons or
    // SetNotifyIconObserver without blocking on a lock its own thread holds.
    NotifyIconObserver observer;
    {
        std::lock_guard lock(IconLock());
        observer = Observer();
    }
    if (observer)
        observer(change, icon);
}

}  // namespace

void SetNotifyIconObserver(NotifyIconObserver observer) {
    std::lock_guard lock(IconLock());
    Observer() = std::move(observer);
}

// A copy of the list in add order, which later changes don't reach.
std::vector<NotifyIconState> NotifyIcons() {
    std::lock_guard lock(IconLock());
    return Icons();
}

bool ActOnNotifyIcon(HWND window, UINT id, UINT mouseMessage) {
    std::optional<NotifyIconState> icon;
    {
        // The lock is released before the window check because the NIM_DELETE below goes back
        // through Shell_NotifyIconW, which takes the lock again.
        std::lock_guard lock(IconLock());
        const auto found = Find(window, id);
        if (found == Icons().end())
            return false;
        icon = *found;
    }
    if (!IsWindow(window)) {
        // The window went without deleting its icon: the icon goes when a person reaches it.
        NOTIFYICONDATAW data{};
        data.cbSize = sizeof(data);
        data.hWnd = window;
        data.uID = id;
        Shell_NotifyIconW(NIM_DELETE, &data);
        return false;
    }
    // The message is posted, not sent, so the procedure sees wParam as the id and lParam as the
    // mouse message when its thread next reads its queue. An icon added without NIF_MESSAGE keeps
    // a zero callback message, which gives false.
    return icon->callbackMessage != 0 &&
           PostMessageW(window, icon->callbackMessage, id, static_cast<LPARAM>(mouseMessage));
}

}  // namespace platform::shell

BOOL Shell_NotifyIconW(DWORD message, PNOTIFYICONDATAW data) {
    using platform::shell::NotifyIconChange;
    // NIM_ADD, NIM_MODIFY and NIM_DELETE are 0, 1 and 2. A larger message, a null record or an
    // unknown size fails with ERROR_INVALID_PARAMETER.
    if (!data || !platform::shell::KnownSize(data->cbSize) || message > NIM_DELETE)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    // Only an add checks the window. A delete still works for an icon whose window is gone, which
    // is how ActOnNotifyIcon clears it.
    if (message == NIM_ADD && !IsWindow(data->hWnd))
        return platform::Fail(ERROR_INVALID_WINDOW_HANDLE);
    if (message == NIM_ADD)
        platform::user::StartDesktopFront();  // on a desktop the icon shows in its tray
    const NotifyIconChange change = message == NIM_ADD      ? NotifyIconChange::Added
                                    : message == NIM_MODIFY ? NotifyIconChange::Modified
                                                            : NotifyIconChange::Deleted;
    const std::optional<platform::shell::NotifyIconState> icon =
        platform::shell::Change(change, *data);
    // A refused change fails with ERROR_INVALID_PARAMETER and the observer hears nothing.
    if (!icon)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    platform::shell::Tell(change, *icon);
    return TRUE;
}
