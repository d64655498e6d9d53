#include "sessions/message_delivery.h"

#include <syslog.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cstdint>

namespace platform::sessions {
namespace {

constexpr uint64_t kBusTimeoutMicroseconds = 2'000'000;
constexpr int32_t kNotificationDefaultExpiry = -1;

const char* IconOf(DWORD style) {
    switch (style & MB_ICONMASK) {
        case MB_ICONERROR:
            return "dialog-error";
        case MB_ICONWARNING:
            return "dialog-warning";
        case MB_ICONQUESTION:
            return "dialog-question";
        default:
            return "dialog-information";
    }
}

// The user's own session bus: directly for the process's own user, through the system's
// machine manager for another user (which only a privileged process may reach).
sd_bus* OpenUserBus(uid_t user) {
    sd_bus* bus = nullptr;
    const std::string machine = std::to_string(user) + "@.host";
    const int opened = user == geteuid() ? sd_bus_open_user(&bus)
                                         : sd_bus_open_user_machine(&bus, machine.c_str());
    return opened < 0 ? nullptr : bus;
}

bool Notify(uid_t user, const std::string& title, const std::string& text, DWORD style) {
    sd_bus* bus = OpenUserBus(user);
    if (bus == nullptr) {
        return false;
    }
    sd_bus_set_method_call_timeout(bus, kBusTimeoutMicroseconds);
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    const int called = sd_bus_call_method(
        bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
        "org.freedesktop.Notifications", "Notify", &error, &reply, "susssasa{sv}i", "Printer",
        uint32_t{0}, IconOf(style), title.c_str(), text.c_str(), 0, 0, kNotificationDefaultExpiry);
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    sd_bus_flush_close_unref(bus);
    return called >= 0;
}

int PriorityOf(DWORD style) {
    switch (style & MB_ICONMASK) {
        case MB_ICONERROR:
            return LOG_ERR;
        case MB_ICONWARNING:
            return LOG_WARNING;
        default:
            return LOG_NOTICE;
    }
}

}  // namespace

MessageRoute DeliverMessage(uid_t user, const std::string& title, const std::string& text,
                            DWORD style) {
    if (Notify(user, title, text, style)) {
        return MessageRoute::DesktopNotification;
    }
    syslog(LOG_USER | PriorityOf(style), "message for user %u: %s: %s", static_cast<unsigned>(user),
           title.c_str(), text.c_str());
    return MessageRoute::SystemLog;
}

}  // namespace platform::sessions
