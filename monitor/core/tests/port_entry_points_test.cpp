#include "port_entry_points.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include <windows.h>
#include <winspool.h>

#include "port_instance.h"
#include "test_monitor.h"

namespace {

using monitor_test::MonitorTest;

ULONGLONG ReadTimeout(const char16_t* name, DWORD& type, DWORD& size) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, monitor_test::kRegistryPath, 0, KEY_READ, &key),
              ERROR_SUCCESS);
    ULONGLONG value = 0;
    size = sizeof(value);
    EXPECT_EQ(RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size),
              ERROR_SUCCESS);
    RegCloseKey(key);
    return value;
}

TEST_F(MonitorTest, MissingTimeoutsAreCreatedAsEightBytesOf2000) {
    for (const char16_t* name : {u"EOJTimeout", u"ErrorWaitTime", u"IdleWaitTime"}) {
        DWORD type = 0;
        DWORD size = 0;
        EXPECT_EQ(ReadTimeout(name, type, size), 2000u);
        EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
        EXPECT_EQ(size, 8u);
    }
}

TEST_F(MonitorTest, ExistingDwordTimeoutIsReadIntoTheLowHalfAndKept) {
    HKEY key = nullptr;
    ASSERT_EQ(
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, monitor_test::kRegistryPath, 0, KEY_SET_VALUE, &key),
        ERROR_SUCCESS);
    const DWORD idle = 5000;
    RegSetValueExW(key, u"IdleWaitTime", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&idle),
                   sizeof(idle));
    RegCloseKey(key);
    std::u16string path = monitor_test::kRegistryPath;
    ASSERT_NE(monitor::InitializeMonitor(path.data()), nullptr);
    DWORD type = 0;
    DWORD size = 0;
    EXPECT_EQ(ReadTimeout(u"IdleWaitTime", type, size), 5000u);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
}

TEST_F(MonitorTest, InitializeRefusesAMissingPath) {
    std::u16string empty;
    for (LPWSTR path : {static_cast<LPWSTR>(nullptr), empty.data()}) {
        EXPECT_EQ(monitor::InitializeMonitor(path), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    EXPECT_EQ(table_->dwMonitorSize, 136u);
    EXPECT_EQ(table_->Monitor.pfnOpenPort, nullptr);
    EXPECT_NE(table_->Monitor.pfnOpenPortEx, nullptr);
    EXPECT_NE(table_->Monitor.pfnGetPrinterDataFromPort, nullptr);
    EXPECT_EQ(table_->Monitor.pfnXcvDataPort, nullptr);
}

TEST_F(MonitorTest, SecondOpenOfAPortIsBusyAndLeavesTheFirstOpen) {
    const HANDLE first = OpenPort(u"FILE:");
    ASSERT_NE(first, nullptr);
    std::u16string again = u"file:";
    std::u16string printer = printer_->Name();
    HANDLE second = nullptr;
    EXPECT_FALSE(
        table_->Monitor.pfnOpenPortEx(again.data(), printer.data(), &second, &portMonitor_));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUSY));
    char bytes[] = "still open";
    DWORD written = 0;
    EXPECT_TRUE(table_->Monitor.pfnWritePort(first, reinterpret_cast<LPBYTE>(bytes), 10, &written));
    EXPECT_EQ(monitor_test::PortOutput(u"FILE:"), "still open");
}

TEST_F(MonitorTest, PortMonitorWithoutARequiredEntryIsRefused) {
    std::u16string port = u"FILE:";
    std::u16string printer = printer_->Name();
    using Removal = void (*)(MONITOR&);
    const Removal removals[] = {
        [](MONITOR& m) { m.pfnOpenPort = nullptr; },
        [](MONITOR& m) { m.pfnStartDocPort = nullptr; },
        [](MONITOR& m) { m.pfnWritePort = nullptr; },
        [](MONITOR& m) { m.pfnReadPort = nullptr; },
        [](MONITOR& m) { m.pfnClosePort = nullptr; },
    };
    for (const Removal remove : removals) {
        MONITOR incomplete = monitor_test::FilePortMonitor();
        remove(incomplete);
        HANDLE handle = nullptr;
        EXPECT_FALSE(
            table_->Monitor.pfnOpenPortEx(port.data(), printer.data(), &handle, &incomplete));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINT_MONITOR));
    }
}

TEST_F(MonitorTest, BadHandlesAreRefused) {
    const HANDLE open = OpenPort(u"FILE:");
    const MONITOR& entries = table_->Monitor;
    const HANDLE closed = OpenPort(u"NulPort:");
    open_.pop_back();
    ASSERT_TRUE(entries.pfnClosePort(closed));
    alignas(8) char garbage[512] = {};
    for (const HANDLE bad : {static_cast<HANDLE>(nullptr), closed, static_cast<HANDLE>(garbage)}) {
        std::u16string printer = printer_->Name();
        DOC_INFO_1W info{};
        DWORD count = 0;
        BYTE byte = 0;
        EXPECT_FALSE(
            entries.pfnStartDocPort(bad, printer.data(), 1, 1, reinterpret_cast<LPBYTE>(&info)));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        EXPECT_FALSE(entries.pfnWritePort(bad, &byte, 1, &count));
        EXPECT_FALSE(entries.pfnReadPort(bad, &byte, 1, &count));
        EXPECT_FALSE(entries.pfnEndDocPort(bad));
        EXPECT_FALSE(entries.pfnClosePort(bad));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    EXPECT_NE(open, nullptr);
}

TEST_F(MonitorTest, JobPassesUnchangedAndASecondStartIsBusy) {
    const HANDLE port = OpenPort(u"FILE:");
    ASSERT_NE(port, nullptr);
    std::u16string printer = printer_->Name();
    std::u16string document = u"Card";
    DOC_INFO_1W info{document.data(), nullptr, nullptr};
    const DWORD job = StartJob();
    const MONITOR& entries = table_->Monitor;
    EXPECT_FALSE(
        entries.pfnStartDocPort(port, printer.data(), job, 2, reinterpret_cast<LPBYTE>(&info)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
    ASSERT_TRUE(
        entries.pfnStartDocPort(port, printer.data(), job, 1, reinterpret_cast<LPBYTE>(&info)));
    EXPECT_FALSE(
        entries.pfnStartDocPort(port, printer.data(), job, 1, reinterpret_cast<LPBYTE>(&info)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUSY));

    std::string bytes;
    for (int i = 0; i < 3000; ++i)
        bytes += static_cast<char>(i * 31 % 256);
    DWORD written = 0;
    ASSERT_TRUE(entries.pfnWritePort(port, reinterpret_cast<LPBYTE>(bytes.data()),
                                     static_cast<DWORD>(bytes.size()), &written));
    EXPECT_EQ(written, bytes.size());
    EXPECT_TRUE(entries.pfnEndDocPort(port));
    EXPECT_EQ(monitor_test::PortOutput(u"FILE:"), bytes);
    auto* record = static_cast<monitor::PortInstance*>(port);
    EXPECT_EQ(record->status->kind, monitor::PortKind::kFile);
    EXPECT_FALSE(record->status->socketOpen);
    EXPECT_EQ(record->jobs, nullptr);  // reported ejected at its end
    EXPECT_FALSE(record->Has(monitor::kInJob));
}

TEST_F(MonitorTest, PortKindsByName) {
    struct Case {
        const char16_t* name;
        monitor::PortKind kind;
    };
    const Case cases[] = {
        {u"USB001", monitor::PortKind::kUsb},    {u"LPT1:", monitor::PortKind::kParallel},
        {u"FILE:", monitor::PortKind::kFile},    {u"NulPort:", monitor::PortKind::kFile},
        {u"TS001", monitor::PortKind::kNetwork}, {u"NE01:", monitor::PortKind::kNetwork},
    };
    for (const Case& c : cases) {
        const HANDLE port = OpenPort(c.name);
        ASSERT_NE(port, nullptr);
        const auto* record = static_cast<monitor::PortInstance*>(port);
        EXPECT_EQ(record->status->kind, c.kind);
        EXPECT_FALSE(record->status->socketOpen);  // terminal-services and NeXX ports: no socket
    }
}

}  // namespace
