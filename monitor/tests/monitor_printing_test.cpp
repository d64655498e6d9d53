// Printing through the card monitor as the spooler runs it: the monitor installed with
// AddMonitorW and named by the printer's driver, loaded from the driver directory, between the
// spooler and the standard TCP/IP port of the simulated card printer.
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <platform_extensions.h>
#include <platform_test_controls.h>
#include <windows.h>
#include <winspool.h>

#include "driver_files.h"
#include "printer_values.h"
#include "sample_card_print.h"
#include "simulated_card_printer.h"
#include "spooled_jobs.h"
#include "spooler_service.h"
#include "tcp_test_port.h"
#include "test_printer.h"

namespace {

using testing_support::SimulatedCardPrinter;

constexpr char16_t kPrinter[] = u"Card Printer";
constexpr char16_t kDriver[] = u"Corvanta Baltrem (V2)";
constexpr char16_t kMonitor[] = u"CVAMON";
constexpr char16_t kMonitorsKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\";
constexpr auto kGuard = std::chrono::seconds(60);

std::vector<std::u16string> DriverFilesWithMonitor() {
    std::vector<std::u16string> files = tools::PackageDriverFiles();
    files.push_back(u"cvamon.dll");
    return files;
}

// The card printer's driver with its language monitor, on a port named after the printer's
// address, as the TCP/IP port monitor names its ports.
tools::PrinterSetup CardPrinterSetup(const std::u16string& port) {
    tools::PrinterSetup setup{kPrinter, kDriver, port};
    setup.driverFiles = DriverFilesWithMonitor();
    setup.monitorName = kMonitor;
    setup.monitorModule = u"cvamon.dll";
    setup.attributes = PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS;
    return setup;
}

class CardMonitorPrinting : public ::testing::Test {
protected:
    void SetUp() override {
        platform::UseVirtualClock({2026, 4, 3, 9, 9, 0, 0, 0});
        port_ = platform::Utf8ToUtf16(printer_.Address());
        testing_support::AddTcpTestPort(port_, port_, testing_support::kJobPort);
        testing_support::InstallTestPrinter(CardPrinterSetup(port_));
    }

    SimulatedCardPrinter printer_;
    std::u16string port_;
};

TEST_F(CardMonitorPrinting, TheSampleCardArrivesByteForByteAndIsEjected) {
    ASSERT_NE(PrintSampleCard(kPrinter, u""), 0u) << GetLastError();

    const auto spooled = testing_support::SpooledJobs(kPrinter);
    ASSERT_TRUE(printer_.WaitForJobs(1, kGuard));
    const auto received = printer_.Jobs();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0].complete) << received[0].problem;
    ASSERT_EQ(spooled.size(), 1u);
    EXPECT_GT(spooled[0].contents.size(), 1000u);
    EXPECT_TRUE(received[0].bytes == spooled[0].contents);
    // Kept as printed: the monitor reported its last page ejected.
    EXPECT_EQ(spooled[0].status & (JOB_STATUS_PRINTED | JOB_STATUS_COMPLETE | JOB_STATUS_ERROR),
              static_cast<DWORD>(JOB_STATUS_PRINTED));
    // The monitor polled the port at the job's end: its first poll writes its switches.
    const HANDLE handle = testing_support::OpenTestPrinter(kPrinter);
    EXPECT_EQ(ReadDword(handle, u"bPausing"), std::optional<DWORD>(1));
    EXPECT_EQ(ReadDword(handle, u"bPollingDisable"), std::optional<DWORD>(0));
    ClosePrinter(handle);
}

TEST_F(CardMonitorPrinting, InstallingTheMonitorCreatesItsTimeOuts) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, (std::u16string(kMonitorsKey) + kMonitor).c_str(),
                            0, KEY_READ, &key),
              ERROR_SUCCESS);
    for (const char16_t* name : {u"EOJTimeout", u"ErrorWaitTime", u"IdleWaitTime"}) {
        SCOPED_TRACE(platform::Utf16ToUtf8(name));
        ULONGLONG value = 0;
        DWORD type = REG_NONE;
        DWORD size = sizeof value;
        ASSERT_EQ(
            RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS);
        EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
        EXPECT_EQ(size, 8u);
        EXPECT_EQ(value, 2000u);
    }
    RegCloseKey(key);
}

// Waits in real time, as a guard, until the printer's value is `expected`.
bool ValueBecomes(const std::u16string& printer, const std::u16string& name, DWORD expected) {
    const auto deadline = std::chrono::steady_clock::now() + kGuard;
    const HANDLE handle = testing_support::OpenTestPrinter(printer);
    bool reached = false;
    while (!reached && std::chrono::steady_clock::now() < deadline) {
        reached = ReadDword(handle, name) == std::optional<DWORD>(expected);
        if (!reached)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ClosePrinter(handle);
    return reached;
}

// The service loads the monitor and opens the printer's port through it as the printer is
// added, before any job: the monitor's poll thread runs on the open port.
TEST(CardMonitorInTheService, OpensThePortWhenThePrinterIsAddedAndSendsJobsThroughIt) {
    if (getuid() != 0)
        GTEST_SKIP() << "the test's service runs as root";
    SimulatedCardPrinter printer;
    const std::u16string port = platform::Utf8ToUtf16(printer.Address());
    testing_support::AddTcpTestPort(port, port, testing_support::kJobPort);
    testing_support::SpoolerService service;  // from here on the service alone writes HKLM
    tools::PrinterSetup setup{kPrinter, u"Test Driver", port, u"absent.dll", u"absent.dll"};
    setup.driverFiles = {u"cvamon.dll"};
    setup.monitorName = kMonitor;
    setup.monitorModule = u"cvamon.dll";
    testing_support::InstallTestPrinter(setup);
    EXPECT_TRUE(ValueBecomes(kPrinter, u"bPausing", 1));

    const std::string job =
        std::string(64, '\x05') + "\x01,NOC1,KEE\x1C" + std::string(300000, '\x7F') + "\x1CK:\x03";
    const HANDLE handle = testing_support::OpenTestPrinter(kPrinter);
    std::u16string document = u"Card";
    DOC_INFO_1W doc{document.data(), nullptr, nullptr};
    ASSERT_NE(StartDocPrinterW(handle, 1, reinterpret_cast<LPBYTE>(&doc)), 0u);
    DWORD written = 0;
    EXPECT_TRUE(WritePrinter(handle, const_cast<char*>(job.data()), static_cast<DWORD>(job.size()),
                             &written));
    EXPECT_TRUE(EndDocPrinter(handle));
    ClosePrinter(handle);

    ASSERT_TRUE(printer.WaitForJobs(1, kGuard));
    EXPECT_TRUE(printer.Jobs()[0].bytes == job);
    EXPECT_TRUE(testing_support::SpooledJobs(kPrinter).empty());  // ejected, so it went
}

struct MonitorCase {
    const char* what;
    std::u16string name;
    std::u16string module;
    DWORD level;
    DWORD error;
};

TEST(AddingMonitors, RefusesWhatCannotBeALanguageMonitor) {
    platform::UseVirtualClock({2026, 4, 3, 9, 9, 0, 0, 0});
    ASSERT_TRUE(tools::InstallDriverFiles(DriverFilesWithMonitor()));
    const MonitorCase cases[] = {
        {"a module without the monitor export", u"Not A Monitor", u"cvau.dll", 2,
         ERROR_INVALID_PRINT_MONITOR},
        {"a module outside the driver directory", u"Outside", u"..\\cvamon.dll", 2,
         ERROR_INVALID_PARAMETER},
        {"a module that is not there", u"Missing", u"absent.dll", 2, ERROR_MOD_NOT_FOUND},
        {"another level", u"Level One", u"cvamon.dll", 1, ERROR_INVALID_LEVEL},
        {"a name in use", kMonitor, u"cvamon.dll", 2, ERROR_PRINT_MONITOR_ALREADY_INSTALLED},
    };
    MONITOR_INFO_2W first{const_cast<LPWSTR>(kMonitor), nullptr, const_cast<LPWSTR>(u"cvamon.dll")};
    ASSERT_TRUE(AddMonitorW(nullptr, 2, reinterpret_cast<LPBYTE>(&first))) << GetLastError();
    for (const MonitorCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::u16string name = c.name;
        std::u16string module = c.module;
        MONITOR_INFO_2W info{name.data(), nullptr, module.data()};
        EXPECT_FALSE(AddMonitorW(nullptr, c.level, reinterpret_cast<LPBYTE>(&info)));
        EXPECT_EQ(GetLastError(), c.error);
    }

    // A driver may name only an installed monitor.
    std::u16string driver = u"Monitor Test Driver";
    std::u16string module = u"cvau.dll";
    std::u16string ui = u"cvaui.dll";
    std::u16string unknown = u"No Such Monitor";
    DRIVER_INFO_3W info{3,         driver.data(), nullptr, module.data(),  ui.data(),
                        ui.data(), nullptr,       nullptr, unknown.data(), nullptr};
    EXPECT_FALSE(AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&info)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_UNKNOWN_PRINT_MONITOR));
}

}  // namespace
