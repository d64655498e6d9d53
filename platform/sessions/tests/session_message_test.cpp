// Messages to the console session's user: the stand-in session of tests, no session at all,
// and a real desktop notification over a private session bus with a notification service.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>
#include <wtsapi32.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <platform_test_controls.h>
#include <windows.h>

#include "sessions/message_delivery.h"
#include "temp_root.h"

extern char** environ;

namespace {

BOOL Send(DWORD session, std::u16string title, std::u16string message, DWORD* response,
          BOOL wait = FALSE) {
    return WTSSendMessageW(WTS_CURRENT_SERVER_HANDLE, session, title.data(),
                           static_cast<DWORD>(title.size() * 2), message.data(),
                           static_cast<DWORD>(message.size() * 2), MB_ICONINFORMATION, 0, response,
                           wait);
}

TEST(SessionMessage, WithoutAConsoleSessionNothingIsSent) {
    if (std::filesystem::exists("/run/systemd/seats/seat0")) {
        GTEST_SKIP() << "this machine has a logind seat";
    }
    EXPECT_EQ(WTSGetActiveConsoleSessionId(), 0xFFFFFFFFu);
    DWORD response = 0;
    EXPECT_FALSE(Send(1, u"Title", u"Text", &response));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(platform::sessions::SentMessages().empty());
}

TEST(SessionMessage, TheStandInSessionRecordsItsMessages) {
    const DWORD session = platform::sessions::UseStandInConsoleSession();
    EXPECT_EQ(WTSGetActiveConsoleSessionId(), session);

    DWORD response = 0;
    ASSERT_TRUE(Send(session, u"No magnetic data", u"Line one\nline two", &response));
    EXPECT_EQ(response, static_cast<DWORD>(IDASYNC));
    std::u16string terminated = u"Ends here";
    terminated.push_back(u'\0');
    ASSERT_TRUE(Send(session, u"T", terminated, &response));

    EXPECT_FALSE(Send(session + 1, u"T", u"other session", &response));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(Send(session, u"T", u"waits", &response, TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    EXPECT_FALSE(WTSSendMessageW(WTS_CURRENT_SERVER_HANDLE, session, nullptr, 2, nullptr, 0, MB_OK,
                                 0, &response, FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    const auto sent = platform::sessions::SentMessages();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].sessionId, session);
    EXPECT_EQ(sent[0].title, u"No magnetic data");
    EXPECT_EQ(sent[0].message, u"Line one\nline two");
    EXPECT_EQ(sent[0].style, static_cast<DWORD>(MB_ICONINFORMATION));
    EXPECT_EQ(sent[1].message, u"Ends here");
}

// A notification service on a private session bus, answering one Notify call.
class NotificationService {
public:
    struct Call {
        std::string application, icon, summary, body;
    };

    NotificationService() {
        const std::string path = (testing_support::TestRoot() / "session-bus").string();
        if (!StartDaemon("unix:path=" + path))
            return;
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + path).c_str(), 1);
        if (sd_bus_open_user(&bus_) < 0 ||
            sd_bus_add_object_vtable(bus_, nullptr, "/org/freedesktop/Notifications",
                                     "org.freedesktop.Notifications", kVtable, this) < 0 ||
            sd_bus_request_name(bus_, "org.freedesktop.Notifications", 0) < 0) {
            return;
        }
        serving_ = std::thread([this] { Serve(); });
    }
    ~NotificationService() {
        if (serving_.joinable()) {
            serving_.join();
        }
        sd_bus_flush_close_unref(bus_);
        if (daemon_ > 0) {
            kill(daemon_, SIGTERM);
            waitpid(daemon_, nullptr, 0);
        }
    }

    bool Ready() const { return serving_.joinable(); }
    Call Received() {
        serving_.join();
        return call_;
    }

private:
    // The bus daemon writes its address once it listens: until then a connection is refused.
    bool StartDaemon(const std::string& address) {
        int ready[2];
        if (pipe(ready) != 0)
            return false;
        const std::string listen = "--address=" + address;
        char* argv[] = {const_cast<char*>("dbus-daemon"),  const_cast<char*>("--session"),
                        const_cast<char*>("--nofork"),     const_cast<char*>("--print-address=3"),
                        const_cast<char*>(listen.c_str()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
        const bool spawned =
            posix_spawnp(&daemon_, "dbus-daemon", &actions, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(ready[1]);
        char first = 0;
        const bool listening = spawned && read(ready[0], &first, 1) == 1;
        close(ready[0]);
        return listening;
    }

    static int OnNotify(sd_bus_message* message, void* self, sd_bus_error*) {
        auto& service = *static_cast<NotificationService*>(self);
        const char *application = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
        uint32_t replaces = 0;
        sd_bus_message_read(message, "susss", &application, &replaces, &icon, &summary, &body);
        service.call_ = {application, icon, summary, body};
        service.done_ = true;
        return sd_bus_reply_method_return(message, "u", uint32_t{1});
    }

    void Serve() {
        while (!done_) {
            if (sd_bus_process(bus_, nullptr) == 0) {
                sd_bus_wait(bus_, 5'000'000);
            }
        }
    }

    static constexpr sd_bus_vtable kVtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", OnNotify, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_VTABLE_END};

    pid_t daemon_ = 0;
    sd_bus* bus_ = nullptr;
    std::thread serving_;
    bool done_ = false;
    Call call_;
};

TEST(SessionMessage, TheUserSeesADesktopNotificationWhereAServiceAnswers) {
    NotificationService service;
    ASSERT_TRUE(service.Ready()) << "no private session bus";

    const auto route = platform::sessions::DeliverMessage(geteuid(), "No magnetic data",
                                                          "Nothing to encode", MB_ICONWARNING);

    EXPECT_EQ(route, platform::sessions::MessageRoute::DesktopNotification);
    const NotificationService::Call call = service.Received();
    EXPECT_EQ(call.application, "Printer");
    EXPECT_EQ(call.icon, "dialog-warning");
    EXPECT_EQ(call.summary, "No magnetic data");
    EXPECT_EQ(call.body, "Nothing to encode");
}

}  // namespace
