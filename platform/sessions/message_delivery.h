// Showing a message to the user of a session: a desktop notification on the user's session
// bus when a notification service answers there, else a line in the system log.
#pragma once

#include <sys/types.h>

#include <string>

#include <windows.h>

namespace platform::sessions {

enum class MessageRoute { DesktopNotification, SystemLog };

MessageRoute DeliverMessage(uid_t user, const std::string& title, const std::string& text,
                            DWORD style);

}  // namespace platform::sessions
