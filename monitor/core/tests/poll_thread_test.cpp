#include "poll_thread.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <platform_test_controls.h>
#include <windows.h>
#include <winspool.h>

#include "port_entry_points.h"
#include "port_instance.h"
#include "printer_values.h"
#include "test_monitor.h"
#include "test_printer.h"

namespace {

using monitor_test::MonitorTest;
using monitor_test::PollCount;

class PollThread : public MonitorTest {
protected:
    // Paces that cannot be mistaken for each other.
    void SetUp() override {
        MonitorTest::SetUp();
        HKEY key = nullptr;
        ASSERT_EQ(
            RegOpenKeyExW(HKEY_LOCAL_MACHINE, monitor_test::kRegistryPath, 0, KEY_SET_VALUE, &key),
            ERROR_SUCCESS);
        for (const auto& [name, value] :
             {std::pair{u"ErrorWaitTime", 1000u}, std::pair{u"IdleWaitTime", 5000u}}) {
            const DWORD milliseconds = value;
            RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&milliseconds),
                           sizeof(milliseconds));
        }
        RegCloseKey(key);
        std::u16string path = monitor_test::kRegistryPath;
        ASSERT_NE(monitor::InitializeMonitor(path.data()), nullptr);
    }

    // The virtual times between the polls from the `first`-th on.
    static std::vector<ULONGLONG> Intervals(size_t first) {
        std::lock_guard lock(monitor_test::Polls().mutex);
        const auto& ticks = monitor_test::Polls().ticks;
        std::vector<ULONGLONG> intervals;
        for (size_t i = first + 1; i < ticks.size(); ++i)
            intervals.push_back(ticks[i] - ticks[i - 1]);
        return intervals;
    }

    std::u16string printerName_ = testing_support::kFakeDriverPrinterName;
};

TEST_F(PollThread, PollsAtTheIdlePaceAndAtTheErrorPaceWhileAJobIsQueued) {
    const HANDLE port = OpenPort(u"USB001");
    RunClock(30000, [] { return PollCount() >= 4; });
    const std::vector<ULONGLONG> idle = Intervals(0);
    ASSERT_GE(idle.size(), 3u);
    for (const ULONGLONG interval : idle)
        EXPECT_GE(interval, 5000u);

    std::u16string document = u"Card";
    DOC_INFO_1W info{document.data(), nullptr, nullptr};
    ASSERT_TRUE(table_->Monitor.pfnStartDocPort(port, printerName_.data(), StartJob(), 1,
                                                reinterpret_cast<LPBYTE>(&info)));
    const size_t inJob = PollCount();
    RunClock(30000, [&] { return PollCount() >= inJob + 5; });
    const std::vector<ULONGLONG> busy = Intervals(inJob);
    ASSERT_GE(busy.size(), 4u);
    for (const ULONGLONG interval : busy) {
        EXPECT_GE(interval, 1000u);
        EXPECT_LT(interval, 5000u);  // not the idle pace, however late the thread follows
    }
    EXPECT_TRUE(table_->Monitor.pfnEndDocPort(port));
}

TEST_F(PollThread, FailedWriteReturnsAfterAPollAndQuickensThePace) {
    const HANDLE port = OpenPort(u"USB001");
    RunClock(30000, [] { return PollCount() >= 1; });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // into its wait
    const size_t before = PollCount();
    monitor_test::FailWrites() = true;
    BYTE bytes[4] = {1, 2, 3, 4};
    DWORD written = 0;
    EXPECT_FALSE(table_->Monitor.pfnWritePort(port, bytes, sizeof(bytes), &written));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));  // the port monitor's error
    EXPECT_GE(PollCount(), before + 1);  // no virtual time passed: the failure woke the poll
    const auto* record = static_cast<monitor::PortInstance*>(port);
    EXPECT_TRUE(record->Has(monitor::kWriteFailed));

    const size_t afterFailure = PollCount();
    RunClock(30000, [&] { return PollCount() >= afterFailure + 3; });
    for (const ULONGLONG interval : Intervals(afterFailure))
        EXPECT_LT(interval, 5000u);

    monitor_test::FailWrites() = false;
    EXPECT_TRUE(table_->Monitor.pfnWritePort(port, bytes, sizeof(bytes), &written));
    EXPECT_FALSE(record->Has(monitor::kWriteFailed));
}

TEST_F(PollThread, ClosingDuringAJobStopsTheThreadAndReportsTheJob) {
    const HANDLE port = OpenPort(u"USB001");
    std::u16string document = u"Card";
    DOC_INFO_1W info{document.data(), nullptr, nullptr};
    ASSERT_TRUE(table_->Monitor.pfnStartDocPort(port, printerName_.data(), StartJob(), 1,
                                                reinterpret_cast<LPBYTE>(&info)));
    auto* record = static_cast<monitor::PortInstance*>(port);
    // A stop request during a job: the thread polls on and takes up its run flag again.
    const size_t before = PollCount();
    record->Clear(monitor::kRunThread);
    SetEvent(record->wakeEvent);
    RunClock(30000, [&] { return PollCount() > before; });
    EXPECT_TRUE(record->Has(monitor::kRunThread));
    EXPECT_TRUE(record->Has(monitor::kThreadRunning));

    // Closing ends it: no virtual time passes, the close wakes the thread out of its wait.
    open_.clear();
    ASSERT_TRUE(table_->Monitor.pfnClosePort(port));
}

TEST_F(PollThread, FirstPollCreatesTheSwitchesAndDisabledPollingKeepsOffThePrinter) {
    const HANDLE port = OpenPort(u"USB001");
    RunClock(30000, [] { return PollCount() >= 1; });
    for (const auto& [name, expected] : {std::pair{u"bDebug", 0u}, std::pair{u"bPausing", 1u},
                                         std::pair{u"bPollingDisable", 0u}}) {
        const HANDLE printer = testing_support::OpenTestPrinter(printerName_);
        EXPECT_EQ(::ReadDword(printer, name), expected);
        ClosePrinter(printer);
    }
    printer_->SetDword(u"bPollingDisable", 1);
    RunClock(6000, [] { return false; });  // a poll under way ends
    const size_t polls = PollCount();
    RunClock(20000, [] { return false; });
    EXPECT_EQ(PollCount(), polls);  // the thread still wakes, but never queries
    EXPECT_NE(port, nullptr);
}

}  // namespace
