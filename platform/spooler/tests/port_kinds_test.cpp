// Printing through the spooler to each kind of port: a file, a standard TCP/IP port, a USB port
// and a parallel port, the last three reaching the simulated card printer. The job arrives byte
// for byte on each; on USB and parallel a write that fails part-way is sent again from the
// job's first byte, and the printer, which has no connection to lose, keeps the cut copy.
#include <string>

#include <platform_extensions.h>
#include <platform_test_controls.h>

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

enum class PortKind { File, Tcp, Usb, Parallel };

class PortKinds : public ::testing::TestWithParam<PortKind> {
protected:
    void SetUp() override {
        UseVirtualTime();
        InstallPrinter(u"Card Printer", PreparePort(GetParam()));
    }

    std::u16string PreparePort(PortKind kind) {
        switch (kind) {
            case PortKind::File:
                CreateDirectoryW(u"C:\\", nullptr);
                CreateDirectoryW(u"C:\\out", nullptr);
                return u"C:\\out\\card.prn";
            case PortKind::Tcp:
                EXPECT_EQ(platform::ports::WriteTcpPortConfig(
                              u"IP_CARD", {platform::Utf8ToUtf16(printer_.Address()), 9100}),
                          static_cast<DWORD>(ERROR_SUCCESS));
                return u"IP_CARD";
            case PortKind::Usb:
                platform::usb::UseScriptedUsbDevices(
                    {{0x0C8A, 0x880A, "SIM1", printer_.UsbInterface()}});
                return u"USB001";
            case PortKind::Parallel:
                platform::parallel::UseScriptedParallelPrinters(
                    {{1, printer_.ParallelInterface()}});
                return u"LPT1";
        }
        return {};
    }

    SimulatedCardPrinter printer_;
};

TEST_P(PortKinds, TheJobArrivesByteForByte) {
    const std::string job = CardJob(200000);  // several pieces of the spool file
    PrintDocument(u"Card Printer", u"Card", job);
    ASSERT_TRUE(WaitForSpoolerIdle(u"Card Printer", 60000));

    if (GetParam() == PortKind::File) {
        EXPECT_TRUE(FileContents("c/out/card.prn") == job);
        return;
    }
    ASSERT_TRUE(printer_.WaitForJobs(1, kGuard));
    const auto jobs = printer_.Jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_TRUE(jobs[0].complete) << jobs[0].problem;
    EXPECT_TRUE(jobs[0].bytes == job);
}

std::string KindName(const ::testing::TestParamInfo<PortKind>& kind) {
    constexpr const char* kNames[] = {"File", "Tcp", "Usb", "Parallel"};
    return kNames[static_cast<int>(kind.param)];
}

INSTANTIATE_TEST_SUITE_P(EachKind, PortKinds,
                         ::testing::Values(PortKind::File, PortKind::Tcp, PortKind::Usb,
                                           PortKind::Parallel),
                         KindName);

class DevicePortRetry : public PortKinds {};

// The despooler sends the job again from its first byte inside the same document. The printer
// has the cut copy's first 100,000 bytes and then the whole job, one stream: reading it, the
// K panel's declared length runs into the second copy, so the stream is no card job and the
// printer counts no complete job.
TEST_P(DevicePortRetry, AFailedWriteIsSentAgainFromTheStartBehindTheCutCopy) {
    const std::string job = CardJob(300000);
    printer_.FailDeviceWriteAfter(100000);
    const DWORD jobId = PrintDocument(u"Card Printer", u"Card", job);
    ASSERT_TRUE(WaitForSpoolerIdle(u"Card Printer", 600000));

    EXPECT_TRUE(printer_.CompleteJobs().empty());
    EXPECT_TRUE(printer_.OpenDeviceJob() == job.substr(0, 100000) + job);

    HANDLE handle = OpenTestPrinter(u"Card Printer");
    DWORD needed = 0;
    EXPECT_FALSE(GetJobW(handle, jobId, 1, nullptr, 0, &needed));  // sent, so gone
    ClosePrinter(handle);
}

INSTANTIATE_TEST_SUITE_P(UsbAndParallel, DevicePortRetry,
                         ::testing::Values(PortKind::Usb, PortKind::Parallel), KindName);

}  // namespace
