// The notification area's icons, kept by the layer; a desktop front shows them.
#pragma once

#include <functional>

#include <platform_test_controls.h>
#include <windows.h>

namespace platform::shell {

enum class NotifyIconChange { Added, Modified, Deleted };

// Told of every change, after it is made, on the thread that made it. A desktop front sets it.
using NotifyIconObserver = std::function<void(NotifyIconChange, const NotifyIconState&)>;
void SetNotifyIconObserver(NotifyIconObserver observer);

}  // namespace platform::shell
