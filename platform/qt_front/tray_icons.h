// The notification area's icons as the desktop's system-tray icons. Changes arrive on the
// thread that made them and are applied on the Qt thread; a person's clicks on a tray icon
// become the mouse messages the icon's window receives as its callback.
#pragma once

#include <QImage>
#include <QObject>
#include <QSystemTrayIcon>
#include <map>
#include <utility>
#include <vector>

#include <windows.h>

#include "shell/notify_icons.h"

namespace platform::user::front {

class TrayIcons final {
public:
    // `qtThread` is an object living on the Qt thread, where the tray icons are made.
    // The tray icons are its children.
    explicit TrayIcons(QObject* qtThread) : qtThread_(qtThread) {}
    TrayIcons(const TrayIcons&) = delete;
    TrayIcons& operator=(const TrayIcons&) = delete;

    // Any thread: the icon's picture is drawn here, the change is applied on the Qt thread.
    void Change(shell::NotifyIconChange change, const shell::NotifyIconState& icon);

    // The mouse messages a system-tray activation stands for, in order.
    static std::vector<UINT> MouseMessagesOf(QSystemTrayIcon::ActivationReason reason);

    // Qt thread: the tray icon shown for an icon of the notification area; null for none.
    QSystemTrayIcon* Find(HWND window, UINT id) const;

private:
    using Key = std::pair<HWND, UINT>;
    void Apply(shell::NotifyIconChange change, const shell::NotifyIconState& icon,
               const QImage& picture);

    QObject* qtThread_;
    std::map<Key, QSystemTrayIcon*> icons_;  // Qt thread only
};

}  // namespace platform::user::front
