// A printer whose driver names a language monitor: its port is opened through the monitor,
// printer data is asked of the monitor first, jobs are printed once the monitor reports them
// ejected; and the ports' own state and configuration channels.
#include <cstring>
#include <string>

#include <platform_extensions.h>

#include "address_space_limit.h"
#include "ports/tcp_port_config.h"
#include "printer_values.h"
#include "spooled_jobs.h"
#include "spooler_fixture.h"

namespace {

using namespace spooler_test;
using platform::spooler::WaitForSpoolerIdle;

constexpr char16_t kPrinter[] = u"Card Printer";
constexpr char16_t kPort[] = u"C:\\out\\card.prn";

// "Card Printer" on the file port, through the echoing language monitor of testing/.
void InstallMonitoredPrinter(DWORD attributes = 0) {
    CreateDirectoryW(u"C:\\", nullptr);
    ASSERT_TRUE(CreateDirectoryW(u"C:\\out", nullptr));
    tools::PrinterSetup setup{kPrinter,      u"Monitored Driver", kPort,     u"absent.dll",
                              u"absent.dll", {u"echomon.dll"},    attributes};
    setup.monitorName = u"Echo Monitor";
    setup.monitorModule = u"echomon.dll";
    testing_support::InstallTestPrinter(setup);
}

std::string Bytes(const std::vector<BYTE>& bytes) {
    return {bytes.begin(), bytes.end()};
}

struct StoredCase {
    const char* what;
    bool monitored;
    std::u16string name;
    DWORD type;
    std::string bytes;
};

TEST(PrinterDataThroughTheMonitor, TheMonitorAnswersItsNamesAndTheStoreTheRest) {
    UseVirtualTime();
    InstallMonitoredPrinter();
    InstallPrinter(u"Plain Printer", u"C:\\out\\plain.prn");
    for (const char16_t* printer : {kPrinter, u"Plain Printer"}) {
        const HANDLE handle = OpenTestPrinter(printer, PRINTER_ALL_ACCESS);
        EXPECT_EQ(SetPrinterDataW(handle, const_cast<LPWSTR>(u"Echo"), REG_SZ,
                                  reinterpret_cast<LPBYTE>(const_cast<char*>("abc")), 3),
                  static_cast<DWORD>(ERROR_SUCCESS));
        WriteDword(handle, u"Other", 7);
        ClosePrinter(handle);
    }
    // The monitor reads the stored "Echo" itself while it answers: its read reaches the store.
    const StoredCase cases[] = {
        {"a name the monitor answers", true, u"Echo", REG_BINARY, "echo:abc"},
        {"a name it refuses", true, u"Other", REG_DWORD, std::string("\x07\0\0\0", 4)},
        {"a printer without a monitor", false, u"Echo", REG_SZ, "abc"},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.what);
        const HANDLE handle = OpenTestPrinter(c.monitored ? kPrinter : u"Plain Printer");
        const auto value = ReadPrinterValue(handle, c.name);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->type, c.type);
        EXPECT_EQ(Bytes(value->bytes), c.bytes);
        ClosePrinter(handle);
    }

    const HANDLE handle = OpenTestPrinter(kPrinter);
    BYTE small[4];
    DWORD type = 0;
    DWORD needed = 0;
    EXPECT_EQ(
        GetPrinterDataW(handle, const_cast<LPWSTR>(u"Echo"), &type, small, sizeof small, &needed),
        static_cast<DWORD>(ERROR_MORE_DATA));
    EXPECT_EQ(needed, 8u);
    ClosePrinter(handle);
}

TEST(PrinterDataThroughTheMonitor, AJobIsPrintedOnceTheMonitorReportsItEjected) {
    UseVirtualTime();
    InstallMonitoredPrinter();
    const DWORD jobId = PrintDocument(kPrinter, u"Card", "card bytes");
    ASSERT_TRUE(WaitForSpoolerIdle(kPrinter, 60000));
    EXPECT_EQ(FileContents("c/out/card.prn"), "card bytes");

    // Sent, and never sent again, but not printed until the monitor says so.
    const HANDLE handle = OpenTestPrinter(kPrinter, PRINTER_ALL_ACCESS);
    const auto jobs = testing_support::SpooledJobs(kPrinter);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].status & (JOB_STATUS_COMPLETE | JOB_STATUS_PRINTED | JOB_STATUS_PRINTING),
              static_cast<DWORD>(JOB_STATUS_COMPLETE));
    ASSERT_TRUE(SetJobW(handle, jobId, 0, nullptr, JOB_CONTROL_LAST_PAGE_EJECTED));
    ASSERT_TRUE(WaitForSpoolerIdle(kPrinter, 60000));
    EXPECT_TRUE(testing_support::SpooledJobs(kPrinter).empty());
    ClosePrinter(handle);
}

PRINTER_INFO_2W PrinterInfo(HANDLE handle, std::vector<BYTE>& block) {
    block = Sized([&](LPBYTE buffer, DWORD size, LPDWORD needed) {
        return GetPrinterW(handle, 2, buffer, size, needed);
    });
    return *reinterpret_cast<const PRINTER_INFO_2W*>(block.data());
}

BOOL SetPortStatus(const char16_t* port, DWORD status, DWORD level = 3) {
    PORT_INFO_3W info{status, nullptr, status != 0 ? DWORD{PORT_STATUS_TYPE_ERROR} : 0};
    return SetPortW(nullptr, const_cast<LPWSTR>(port), level, reinterpret_cast<LPBYTE>(&info));
}

TEST(PortState, AnOfflinePortHoldsItsPrintersQueuesUntilItIsBack) {
    UseVirtualTime();
    InstallCardPrinter();
    InstallPrinter(u"Second Printer", kPort);
    InstallPrinter(u"Other Port Printer", u"C:\\out\\other.prn");
    ASSERT_TRUE(SetPortStatus(kPort, PORT_STATUS_OFFLINE)) << GetLastError();

    PrintDocument(u"Card Printer", u"Card", "held card");
    ASSERT_TRUE(WaitForSpoolerIdle(u"Card Printer", 60000));
    std::vector<BYTE> block;
    for (const auto& [printer, status] : {std::pair{u"Card Printer", DWORD{PRINTER_STATUS_OFFLINE}},
                                          {u"Second Printer", DWORD{PRINTER_STATUS_OFFLINE}},
                                          {u"Other Port Printer", 0u}}) {
        SCOPED_TRACE(platform::Utf16ToUtf8(printer));
        const HANDLE handle = OpenTestPrinter(printer);
        EXPECT_EQ(PrinterInfo(handle, block).Status, status);
        ClosePrinter(handle);
    }
    const HANDLE handle = OpenTestPrinter(u"Card Printer");
    EXPECT_EQ(PrinterInfo(handle, block).cJobs, 1u);
    EXPECT_FALSE(std::filesystem::exists(HostPathOf("c/out/card.prn")));

    ASSERT_TRUE(SetPortStatus(kPort, 0)) << GetLastError();
    ASSERT_TRUE(WaitForSpoolerIdle(u"Card Printer", 60000));
    EXPECT_EQ(FileContents("c/out/card.prn"), "held card");
    const PRINTER_INFO_2W info = PrinterInfo(handle, block);
    EXPECT_EQ(info.Status, 0u);
    EXPECT_EQ(info.cJobs, 0u);
    ClosePrinter(handle);
}

TEST(PortState, RefusesWhatItCannotSet) {
    UseVirtualTime();
    InstallCardPrinter();
    EXPECT_FALSE(SetPortStatus(u"LPT9:", PORT_STATUS_OFFLINE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_UNKNOWN_PORT));
    EXPECT_FALSE(SetPortStatus(kPort, PORT_STATUS_OFFLINE, 1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
}

TEST(PortChannels, TheTcpPortMonitorTellsItsPrintersAddress) {
    ASSERT_EQ(platform::ports::WriteTcpPortConfig(u"IP_CARD", {u"127.0.0.9", 9100}),
              static_cast<DWORD>(ERROR_SUCCESS));
    HANDLE xcv = nullptr;
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u",XcvPort IP_CARD"), &xcv, nullptr))
        << GetLastError();
    const std::u16string address = u"127.0.0.9";
    const DWORD size = static_cast<DWORD>((address.size() + 1) * sizeof(char16_t));
    std::vector<BYTE> output(128);
    DWORD needed = 0;
    DWORD status = 0;
    ASSERT_TRUE(XcvDataW(xcv, u"IPAddress", nullptr, 0, output.data(), 4, &needed, &status));
    EXPECT_EQ(status, static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(needed, size);
    ASSERT_TRUE(XcvDataW(xcv, u"IPAddress", nullptr, 0, output.data(), 128, &needed, &status));
    EXPECT_EQ(status, static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(std::memcmp(output.data(), address.c_str(), size), 0);
    EXPECT_TRUE(ClosePrinter(xcv));

    HANDLE none = nullptr;
    EXPECT_FALSE(OpenPrinterW(const_cast<LPWSTR>(u",XcvPort IP_NONE"), &none, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_UNKNOWN_PORT));
    InstallCardPrinter();
    const HANDLE printer = OpenTestPrinter(u"Card Printer");
    EXPECT_FALSE(XcvDataW(printer, u"IPAddress", nullptr, 0, output.data(), 128, &needed, &status));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    ClosePrinter(printer);
}

// A caller may declare more room than its answer needs, up to 4 GB: the engine still takes no
// more memory than one reply can carry.
TEST(PortChannels, RoomDeclaredBeyondWhatAReplyCarriesIsServedWithinIt) {
    InstallMonitoredPrinter();
    const HANDLE printer = OpenTestPrinter(kPrinter, PRINTER_ALL_ACCESS);
    EXPECT_EQ(SetPrinterDataW(printer, const_cast<LPWSTR>(u"Echo"), REG_SZ,
                              reinterpret_cast<LPBYTE>(const_cast<char*>("abc")), 3),
              static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_EQ(platform::ports::WriteTcpPortConfig(u"IP_CARD", {u"127.0.0.9", 9100}),
              static_cast<DWORD>(ERROR_SUCCESS));
    HANDLE xcv = nullptr;
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u",XcvPort IP_CARD"), &xcv, nullptr));
    if (!testing_support::LimitAddressSpace(256 << 20))
        GTEST_SKIP() << "no limit on memory here";

    std::vector<BYTE> answer(64);
    DWORD type = 0;
    DWORD needed = 0;
    EXPECT_EQ(GetPrinterDataW(printer, const_cast<LPWSTR>(u"Echo"), &type, answer.data(), MAXDWORD,
                              &needed),
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(std::string(answer.begin(), answer.begin() + needed), "echo:abc");

    DWORD status = 0;
    ASSERT_TRUE(XcvDataW(xcv, u"IPAddress", nullptr, 0, answer.data(), MAXDWORD, &needed, &status))
        << GetLastError();
    EXPECT_EQ(status, static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(std::memcmp(answer.data(), u"127.0.0.9", needed), 0);
    ClosePrinter(xcv);
    ClosePrinter(printer);
}

}  // namespace
