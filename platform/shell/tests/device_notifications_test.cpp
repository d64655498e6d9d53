// Device-interface events reach the windows registered for their class, fed as the USB area
// feeds them: from a thread of its own, while the windows' thread reads its queue.
#include "shell/device_notifications.h"

#include <dbt.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <windows.h>

#include "test_window.h"

namespace {

// {A5DCBF10-6530-11D2-901F-00C04FB951ED}, the class of USB devices.
constexpr GUID kUsbDevices = {
    0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};
// A class that no event in these tests carries, so a window registered only for it hears nothing.
constexpr GUID kOtherClass = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};

// What RecordingProc saw for one WM_DEVICECHANGE: the window, the event from wParam, and the
// class, name and size from the record at lParam.
struct Received {
    HWND window;
    WPARAM event;
    GUID interfaceClass;
    std::u16string name;
    DWORD size;
};
// Filled on the test thread, because the windows belong to it and sent messages run there while
// FeedFromAnotherThread peeks.
std::vector<Received> received;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_DEVICECHANGE)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    // dbcc_name is read as a terminated string, and dbcc_size is checked later against the header
    // plus the name and its terminator.
    const auto* record = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(lParam);
    EXPECT_EQ(record->dbcc_devicetype, static_cast<DWORD>(DBT_DEVTYP_DEVICEINTERFACE));
    received.push_back(
        {hwnd, wParam, record->dbcc_classguid, record->dbcc_name, record->dbcc_size});
    return TRUE;
}

HWND MakeWindow() {
    return MakeTestWindow(RecordingProc);
}

// Registers for one interface class. DEVICE_NOTIFY_ALL_INTERFACE_CLASSES in flags makes the window
// hear every class, whatever GUID the filter holds.
HDEVNOTIFY Register(HWND window, const GUID& interfaceClass, DWORD flags = 0) {
    DEV_BROADCAST_DEVICEINTERFACE filter{};
    filter.dbcc_size = sizeof(filter);
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = interfaceClass;
    return RegisterDeviceNotificationW(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE | flags);
}

// Broadcasts from another thread while this one reads its queue, as a window's thread does.
void FeedFromAnotherThread(UINT event, const GUID& interfaceClass, const std::u16string& name) {
    // The broadcast waits for each window's answer, and messages sent from another thread are
    // delivered only inside calls such as PeekMessageW. Without this loop the feeder would never
    // finish.
    std::atomic<bool> done = false;
    std::thread feeder([&] {
        platform::shell::BroadcastDeviceInterfaceEvent(event, interfaceClass, name);
        done = true;
    });
    MSG msg;
    while (!done) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        std::this_thread::yield();
    }
    // By now done is set and the broadcast has returned, so join only waits for the thread to end.
    feeder.join();
}

TEST(DeviceNotifications, UsbInterfaceNamesHaveTheSystemsForm) {
    // 0x04D8 prints as 04D8 and 0xa as 000A, four upper-case hex digits each, with the class GUID
    // in braces after the serial.
    EXPECT_EQ(platform::shell::UsbDeviceInterfaceName(0x04D8, 0xa, u"5&1a2b3c&0&2", kUsbDevices),
              u"\\\\?\\USB#VID_04D8&PID_000A#5&1a2b3c&0&2#{A5DCBF10-6530-11D2-901F-00C04FB951ED}");
}

TEST(DeviceNotifications, RegisteredWindowsHearOfTheirClassArrivingAndLeaving) {
    const HWND usbWindow = MakeWindow(), otherWindow = MakeWindow(), allWindow = MakeWindow();
    const HDEVNOTIFY usb = Register(usbWindow, kUsbDevices);
    ASSERT_NE(usb, nullptr);
    ASSERT_NE(Register(otherWindow, kOtherClass), nullptr);
    // Filtered on kOtherClass but with the all-classes flag, so it hears the USB events as well.
    const HDEVNOTIFY all = Register(allWindow, kOtherClass, DEVICE_NOTIFY_ALL_INTERFACE_CLASSES);
    ASSERT_NE(all, nullptr);

    const std::u16string name =
        platform::shell::UsbDeviceInterfaceName(0x1234, 0x0001, u"CX0001", kUsbDevices);
    // The header up to dbcc_name plus the name and its terminator in WCHARs: this 71-character
    // name adds 144 bytes.
    const DWORD size = static_cast<DWORD>(offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name) +
                                          (name.size() + 1) * sizeof(WCHAR));
    FeedFromAnotherThread(DBT_DEVICEARRIVAL, kUsbDevices, name);
    FeedFromAnotherThread(DBT_DEVICEREMOVECOMPLETE, kUsbDevices, name);
    // Two events reach two windows each, with usbWindow before allWindow each time; otherWindow
    // gets nothing.
    ASSERT_EQ(received.size(), 4u);
    const struct {
        HWND window;
        WPARAM event;
    } expected[] = {{usbWindow, DBT_DEVICEARRIVAL},
                    {allWindow, DBT_DEVICEARRIVAL},
                    {usbWindow, DBT_DEVICEREMOVECOMPLETE},
                    {allWindow, DBT_DEVICEREMOVECOMPLETE}};
    for (size_t i = 0; i < received.size(); ++i) {
        EXPECT_EQ(received[i].window, expected[i].window) << i;
        EXPECT_EQ(received[i].event, expected[i].event) << i;
        EXPECT_TRUE(received[i].interfaceClass == kUsbDevices) << i;
        EXPECT_EQ(received[i].name, name) << i;
        EXPECT_EQ(received[i].size, size) << i;
    }

    // Unregistered, or its window gone: nothing more arrives.
    received.clear();
    EXPECT_TRUE(UnregisterDeviceNotification(usb));
    // A handle that has already been unregistered fails with ERROR_INVALID_HANDLE.
    EXPECT_FALSE(UnregisterDeviceNotification(usb));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // allWindow is destroyed while still registered. The broadcast skips it, and its registration
    // can still be removed afterwards.
    DestroyWindow(allWindow);
    FeedFromAnotherThread(DBT_DEVICEARRIVAL, kUsbDevices, name);
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(UnregisterDeviceNotification(all));
}

TEST(DeviceNotifications, RegistrationsOtherThanAWindowAndAnInterfaceFilterAreRefused) {
    const HWND window = MakeWindow();
    DEV_BROADCAST_DEVICEINTERFACE filter{};
    filter.dbcc_size = sizeof(filter);
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    DEV_BROADCAST_DEVICEINTERFACE handleFilter = filter;
    handleFilter.dbcc_devicetype = 6;  // a file handle's device
    DEV_BROADCAST_DEVICEINTERFACE shortFilter = filter;
    // A size of 8 covers only the size and type fields, leaving no room for the class GUID.
    shortFilter.dbcc_size = 8;
    const struct {
        HANDLE recipient;
        void* filter;
        DWORD flags, error;
    } cases[] = {
        {window, nullptr, 0, ERROR_INVALID_PARAMETER},
        {window, &handleFilter, 0, ERROR_INVALID_PARAMETER},
        {window, &shortFilter, 0, ERROR_INVALID_PARAMETER},
        {window, &filter, 1 /* a service's handle */, ERROR_INVALID_PARAMETER},
        {reinterpret_cast<HANDLE>(0x1234), &filter, 0, ERROR_INVALID_WINDOW_HANDLE},
    };
    // Each case must answer null with its own last error. Clearing the error first keeps a
    // leftover value from passing the check.
    for (const auto& c : cases) {
        SetLastError(0);
        EXPECT_EQ(RegisterDeviceNotificationW(c.recipient, c.filter, c.flags), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

}  // namespace
