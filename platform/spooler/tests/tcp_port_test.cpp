// Printing through the spooler to a standard TCP/IP port whose printer is the simulated card
// printer: the job arrives byte for byte, and a connection dropped in the middle of the job
// still ends with exactly one complete copy at the printer.
#include <string>

#include <platform_extensions.h>

#include "ports/tcp_port_config.h"
#include "simulated_card_printer.h"
#include "spooler/despooler.h"
#include "spooler_fixture.h"

namespace {

using namespace spooler_test;
using platform::spooler::WaitForSpoolerIdle;
using testing_support::JobConnectionEnd;
using testing_support::SimulatedCardPrinter;

constexpr auto kGuard = std::chrono::seconds(30);

class TcpPortPrinting : public ::testing::Test {
protected:
    void SetUp() override {
        UseVirtualTime();
        ASSERT_EQ(platform::ports::WriteTcpPortConfig(
                      u"IP_CARD", {platform::Utf8ToUtf16(printer_.Address()), 9100}),
                  static_cast<DWORD>(ERROR_SUCCESS));
        InstallPrinter(u"Card Printer", u"IP_CARD");
    }

    SimulatedCardPrinter printer_;
};

TEST_F(TcpPortPrinting, TheJobArrivesByteForByte) {
    const std::string job = CardJob(200000);  // several pieces of the spool file
    PrintDocument(u"Card Printer", u"Card", job);

    ASSERT_TRUE(WaitForSpoolerIdle(u"Card Printer", 60000));
    ASSERT_TRUE(printer_.WaitForJobs(1, kGuard));
    ASSERT_EQ(printer_.Jobs().size(), 1u);
    EXPECT_TRUE(printer_.Jobs()[0].complete) << printer_.Jobs()[0].problem;
    EXPECT_TRUE(printer_.Jobs()[0].bytes == job);
}

TEST_F(TcpPortPrinting, AConnectionDroppedMidJobEndsWithOneCompleteCopy) {
    const std::string job = CardJob(4 << 20);  // more than the connection buffers hold
    printer_.DropNextJobAfter(100000);
    PrintDocument(u"Card Printer", u"Card", job);

    ASSERT_TRUE(WaitForSpoolerIdle(u"Card Printer", 600000));
    ASSERT_TRUE(printer_.WaitForJobs(2, kGuard));
    const auto jobs = printer_.Jobs();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].end, JobConnectionEnd::Dropped);
    EXPECT_TRUE(jobs[1].complete) << jobs[1].problem;
    EXPECT_TRUE(jobs[1].bytes == job);
}

}  // namespace
