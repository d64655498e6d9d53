// The monitor core in tests: a variant whose status query records each poll, a port monitor
// that writes a port's bytes to a real file and can be told to fail, and a fixture with the
// monitor loaded over a printer of the test's spooler.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <windows.h>
#include <winsplp.h>

#include "fake_driver_printer.h"
#include "port_instance.h"

namespace monitor_test {

struct PollRecord {
    std::mutex mutex;
    std::vector<ULONGLONG> ticks;  // virtual time of each status query
};

// The variant of the tests: the card-printer monitor unless `tarvo` is set.
void UseTarvoVariant(bool tarvo);
PollRecord& Polls();
size_t PollCount();

// A port monitor that appends each port's job bytes to the file named after the port under the
// root ("C:\<port>.out"), with a switch that makes WritePort fail.
MONITOR FilePortMonitor();
std::atomic<bool>& FailWrites();
std::string PortOutput(const std::u16string& port);

inline constexpr char16_t kRegistryPath[] = u"System\\Monitors\\Card Test Monitor";

class MonitorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the port through the monitor over the file port monitor.
    HANDLE OpenPort(const std::u16string& port);
    // A job of the printer's spooler, for StartDocPort.
    DWORD StartJob();

    // Runs virtual time forward in small steps, giving the poll thread real time to follow,
    // until `done` holds or `limitMs` of virtual time passed.
    template <typename Done>
    void RunClock(DWORD limitMs, const Done& done) {
        for (DWORD passed = 0; passed < limitMs && !done(); passed += kStepMs)
            Step();
    }
    static void Step();
    static constexpr DWORD kStepMs = 50;

    LPMONITOREX table_ = nullptr;
    MONITOR portMonitor_{};
    std::optional<testing_support::FakeDriverPrinter> printer_;
    std::vector<HANDLE> open_;
};

}  // namespace monitor_test
