// The standard TCP/IP port monitor's table against the simulated card printer on loopback:
// jobs arrive unchanged, a dropped connection is opened anew at the next write, a job is
// reported sent only once the printer has read it all, and the port's address is answered
// through XcvData.
#include "ports/tcp_port_monitor.h"

#include <string>

#include <gtest/gtest.h>

#include <platform_extensions.h>
#include <windows.h>
#include <winspool.h>

#include "ports/tcp_port_config.h"
#include "simulated_card_printer.h"

namespace {

using namespace std::string_literals;
using platform::ports::TcpPortMonitor;
using testing_support::JobConnectionEnd;
using testing_support::SimulatedCardPrinter;

// Upper bound for each wait on the simulated printer, so a job that never arrives fails the test
// instead of hanging it.
constexpr auto kGuard = std::chrono::seconds(10);
// Built with the s suffix, so the embedded zero byte stays in the string and is sent like any
// other byte.
const std::string kJob =
    std::string(64, '\x05') + "\x01,NOC1,KEE,SZK4\x1C\x03\x1C\x00\x05\x1CK:\x03"s;

// Stores the address and port number under the port's name; the tests then open that name through
// the monitor table.
void ConfigurePort(const std::u16string& portName, const std::u16string& address,
                   uint16_t portNumber = 9100) {
    ASSERT_EQ(platform::ports::WriteTcpPortConfig(portName, {address, portNumber}),
              static_cast<DWORD>(ERROR_SUCCESS));
}

class TcpPort : public ::testing::Test {
protected:
    void SetUp() override {
        ConfigurePort(u"IP_SIM", platform::Utf8ToUtf16(printer_.Address()));
        // pfnOpenPort takes a non-const wide pointer, so the name lives in a writable string.
        std::u16string name = u"IP_SIM";
        ASSERT_TRUE(Table().pfnOpenPort(name.data(), &port_));
    }
    void TearDown() override {
        // port_ stays null when the open in SetUp failed, and then there is nothing to close.
        if (port_ != nullptr) {
            EXPECT_TRUE(Table().pfnClosePort(port_));
        }
    }

    static const MONITOR& Table() { return TcpPortMonitor().Monitor; }
    // Passes job id 1 and info level 1, with a DOC_INFO_1W that names only the document.
    BOOL StartDoc() {
        std::u16string printerName = u"Card Printer", docName = u"Card";
        DOC_INFO_1W doc{docName.data(), nullptr, nullptr};
        return Table().pfnStartDocPort(port_, printerName.data(), 1, 1,
                                       reinterpret_cast<LPBYTE>(&doc));
    }
    // Each write must take all its bytes or none: written must equal the full size on success and
    // 0 on failure, whatever the caller then asserts.
    BOOL Write(const std::string& bytes) {
        DWORD written = 0;
        const BOOL ok =
            Table().pfnWritePort(port_, reinterpret_cast<LPBYTE>(const_cast<char*>(bytes.data())),
                                 static_cast<DWORD>(bytes.size()), &written);
        EXPECT_EQ(written, ok ? bytes.size() : 0u);
        return ok;
    }

    // Constructed before SetUp runs, so its address is known when the port is configured.
    SimulatedCardPrinter printer_;
    HANDLE port_ = nullptr;
};

TEST_F(TcpPort, AJobWrittenInPiecesArrivesUnchangedAsOneCompleteJob) {
    ASSERT_TRUE(StartDoc());
    // Three writes of 10, 70 and the remaining bytes split the job at arbitrary points; the
    // printer must still record one job equal to kJob.
    ASSERT_TRUE(Write(kJob.substr(0, 10)));
    ASSERT_TRUE(Write(kJob.substr(10, 70)));
    ASSERT_TRUE(Write(kJob.substr(80)));
    ASSERT_TRUE(Table().pfnEndDocPort(port_));

    ASSERT_TRUE(printer_.WaitForJobs(1, kGuard));
    ASSERT_EQ(printer_.CompleteJobs().size(), 1u);
    EXPECT_EQ(printer_.CompleteJobs()[0].bytes, kJob);
}

TEST_F(TcpPort, AfterADroppedConnectionTheNextWriteConnectsAgain) {
    // The printer closes its next connection after 40 bytes, exactly what the first write sends,
    // so that write still succeeds.
    printer_.DropNextJobAfter(40);
    ASSERT_TRUE(StartDoc());
    ASSERT_TRUE(Write(kJob.substr(0, 40)));
    // Waiting until the dropped job is recorded makes sure the connection is closed before the
    // next write.
    ASSERT_TRUE(printer_.WaitForJobs(1, kGuard));

    // The write onto the closed connection fails with nothing written; only the write after it
    // connects anew.
    EXPECT_FALSE(Write(kJob.substr(40)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CONNECTION_ABORTED));
    ASSERT_TRUE(Write(kJob));  // the job again from its start, on a new connection
    ASSERT_TRUE(Table().pfnEndDocPort(port_));

    // Two connections are expected: the dropped one and the new one that carries the whole job.
    ASSERT_TRUE(printer_.WaitForJobs(2, kGuard));
    const auto jobs = printer_.Jobs();
    EXPECT_EQ(jobs[0].end, JobConnectionEnd::Dropped);
    EXPECT_EQ(jobs[1].bytes, kJob);
    EXPECT_EQ(printer_.CompleteJobs().size(), 1u);
}

TEST_F(TcpPort, EndDocFailsWhenThePrinterDidNotTakeEveryByte) {
    // Here a single write hands over the whole job, so only EndDocPort can notice that the printer
    // read 40 bytes and dropped the rest.
    printer_.DropNextJobAfter(40);
    ASSERT_TRUE(StartDoc());
    ASSERT_TRUE(Write(kJob));  // taken by the system's buffers before the printer drops it

    EXPECT_FALSE(Table().pfnEndDocPort(port_));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CONNECTION_ABORTED));
    EXPECT_TRUE(printer_.CompleteJobs().empty());
}

TEST_F(TcpPort, ReadPortEndsAtItsTimeOutWithNothingRead) {
    // With both read MAXDWORD values and a constant of 50, a read returns at once with whatever is
    // there, or after 50 ms with nothing.
    COMMTIMEOUTS timeouts{0xFFFFFFFF, 0xFFFFFFFF, 50, 0, 500};  // the constant alone
    ASSERT_TRUE(Table().pfnSetPortTimeOuts(port_, &timeouts, 0));
    ASSERT_TRUE(StartDoc());

    BYTE reply[64];
    // Starts at 99, so the test sees that ReadPort set the count to 0.
    DWORD read = 99;
    EXPECT_TRUE(Table().pfnReadPort(port_, reply, sizeof reply, &read));
    EXPECT_EQ(read, 0u);
}

TEST(TcpPortMonitor, RefusesUnknownPortsAndAPrinterThatIsNotThere) {
    std::u16string unknown = u"IP_NONE";
    HANDLE port = nullptr;
    EXPECT_FALSE(TcpPortMonitor().Monitor.pfnOpenPort(unknown.data(), &port));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_UNKNOWN_PORT));
    // XcvOpenPort refuses an unconfigured name with the same error as OpenPort.
    EXPECT_FALSE(TcpPortMonitor().Monitor.pfnXcvOpenPort(unknown.c_str(), 0, &port));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_UNKNOWN_PORT));

    // An address of the loopback net where nothing listens.
    ConfigurePort(u"IP_GONE", u"127.254.254.254", 9);
    std::u16string gone = u"IP_GONE";
    // Opening only looks up the configuration; the refused connection shows up at StartDocPort.
    ASSERT_TRUE(TcpPortMonitor().Monitor.pfnOpenPort(gone.data(), &port));
    std::u16string docName = u"Card";
    DOC_INFO_1W doc{docName.data(), nullptr, nullptr};
    EXPECT_FALSE(TcpPortMonitor().Monitor.pfnStartDocPort(port, gone.data(), 1, 1,
                                                          reinterpret_cast<LPBYTE>(&doc)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CONNECTION_REFUSED));
    TcpPortMonitor().Monitor.pfnClosePort(port);
}

TEST(TcpPortMonitor, XcvDataAnswersThePortsAddressAsWideText) {
    ConfigurePort(u"IP_10", u"10.1.2.3");
    const MONITOR& table = TcpPortMonitor().Monitor;
    HANDLE xcv = nullptr;
    ASSERT_TRUE(table.pfnXcvOpenPort(u"IP_10", 0, &xcv));

    // Four bytes cannot hold the address, so the call reports the size it needs.
    BYTE small[4];
    DWORD needed = 0;
    EXPECT_EQ(table.pfnXcvDataPort(xcv, u"IPAddress", nullptr, 0, small, sizeof small, &needed),
              static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // The size is in bytes and includes the terminator: eight characters plus one, times two
    // bytes, gives 18.
    EXPECT_EQ(needed, sizeof(u"10.1.2.3"));

    char16_t address[64] = {};
    ASSERT_EQ(table.pfnXcvDataPort(xcv, u"IPAddress", nullptr, 0, reinterpret_cast<BYTE*>(address),
                                   sizeof address, &needed),
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(std::u16string(address), u"10.1.2.3");
    // Only IPAddress is answered; any other data name gets ERROR_NOT_SUPPORTED.
    EXPECT_EQ(table.pfnXcvDataPort(xcv, u"HostAddress", nullptr, 0,
                                   reinterpret_cast<BYTE*>(address), sizeof address, &needed),
              static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    EXPECT_TRUE(table.pfnXcvClosePort(xcv));
}

}  // namespace
