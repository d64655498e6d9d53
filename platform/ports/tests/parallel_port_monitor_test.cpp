// The parallel port monitor's table over scripted printers and the kernel's device: ports
// named "LPTn", job bytes unchanged, and the port information query answered from the status
// lines as the system's parallel driver answers it.
#include "ports/parallel_port_monitor.h"

#include <sys/stat.h>

#include <mutex>
#include <string>

#include <gtest/gtest.h>

#include <platform_extensions.h>
#include <platform_test_controls.h>
#include <windows.h>
#include <winspool.h>

#include "ports/parallel_line_status.h"

namespace {

using platform::ports::IsParallelPortName;
using platform::ports::ParallelInformation;
using platform::ports::ParallelPortMonitor;

constexpr DWORD kParQueryInformation = 0x160004;

// A test printer that records every byte written, refuses writes when failWrites is set, reads
// nothing, and reports `lines` as its status, where no value means the status cannot be read. The
// mutex guards these fields against calls reaching them through the monitor.
class ScriptedPrinter : public platform::parallel::ScriptedParallelPrinter {
public:
    bool Write(std::string_view bytes) override {
        std::lock_guard lock(mutex);
        if (failWrites) {
            return false;
        }
        taken += bytes;
        return true;
    }
    std::string Read(size_t) override { return {}; }
    std::optional<uint8_t> LineStatus() override {
        std::lock_guard lock(mutex);
        return lines;
    }

    std::mutex mutex;
    bool failWrites = false;
    std::string taken;
    // Selected, not busy and no fault, which answers 0x80, a ready printer.
    std::optional<uint8_t> lines = 0x98;
};

const MONITOR& Table() {
    return ParallelPortMonitor().Monitor;
}

// Null when OpenPort fails, leaving its error for GetLastError.
HANDLE Open(std::u16string name) {
    HANDLE port = nullptr;
    return Table().pfnOpenPort(name.data(), &port) ? port : nullptr;
}

// True only when the write succeeded and reported the full length as written.
BOOL Write(HANDLE port, std::string bytes) {
    DWORD written = 0;
    return Table().pfnWritePort(port, reinterpret_cast<LPBYTE>(bytes.data()),
                                static_cast<DWORD>(bytes.size()), &written) &&
           written == bytes.size();
}

BOOL QueryInformation(HANDLE port, BYTE& information) {
    DWORD returned = 0;
    const BOOL ok =
        Table().pfnGetPrinterDataFromPort(port, kParQueryInformation, nullptr, nullptr, 0,
                                          reinterpret_cast<LPWSTR>(&information), 1, &returned);
    // A failed query must report zero bytes and a successful one exactly one.
    EXPECT_EQ(returned, ok ? 1u : 0u);
    return ok;
}

TEST(ParallelPortNames, LptPortsByNumber) {
    // Case is ignored and one closing colon is accepted.
    for (const char16_t* name : {u"LPT1", u"lpt2", u"LPT3:", u"LPT99"}) {
        EXPECT_TRUE(IsParallelPortName(name)) << platform::Utf16ToUtf8(name);
    }
    for (const char16_t* name :
         {u"LPT", u"LPT0", u"LPT01", u"LPT100", u"LPT1x", u"LPT:", u"USB001", u"COM1"}) {
        EXPECT_FALSE(IsParallelPortName(name)) << platform::Utf16ToUtf8(name);
        EXPECT_EQ(Open(name), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_UNKNOWN_PORT));
    }
}

// Status lines (LPGETSTATUS): 0x80 not busy, 0x40 acknowledge, 0x20 paper out, 0x10 selected,
// 0x08 no fault. Answer: 0x80 selected, 0x40 busy, 0x08 off line, 0x04 paper empty.
TEST(ParallelLineStatus, TranslatesTheLinesIntoThePortInformation) {
    const struct {
        uint8_t lines;
        uint8_t information;
        const char* state;
    } cases[] = {
        {0x98, 0x80, "ready"},
        {0xD8, 0x80, "ready, acknowledging a byte"},
        {0x18, 0xC0, "busy"},
        {0xB8, 0x84, "paper out"},
        {0x30, 0xC4, "paper out and busy"},
        {0x90, 0x88, "a fault"},
        {0x88, 0x08, "off line"},
        {0x80, 0x08, "off line with a fault"},
        {0x00, 0x48, "off line, busy, a fault"},
    };
    // Row 0x00 traces every branch: not selected gives off line, not-busy clear adds busy, and the
    // missing no-fault line sets off line again, so 0x48. Row 0xD8 shows acknowledge is ignored.
    for (const auto& c : cases) {
        EXPECT_EQ(ParallelInformation(c.lines), c.information) << c.state;
    }
}

TEST(ParallelPort, AJobReachesThePrinterUnchangedAndTheStatusIsAnswered) {
    auto printer = std::make_shared<ScriptedPrinter>();
    // Only port number 1 is scripted, so LPT2 later opens with no printer behind it.
    platform::parallel::UseScriptedParallelPrinters({{1, printer}});
    HANDLE port = Open(u"LPT1:");
    ASSERT_NE(port, nullptr);

    // Split at 10 bytes over two writes, so the printer must receive the pieces joined and
    // unchanged.
    const std::string job = std::string(64, '\x05') + "\x01,NOC1\x1C\x03";
    std::u16string printerName = u"Card Printer", docName = u"Card";
    DOC_INFO_1W doc{docName.data(), nullptr, nullptr};
    // 3 is the job id and 1 the DOC_INFO_1 level the monitor requires.
    ASSERT_TRUE(
        Table().pfnStartDocPort(port, printerName.data(), 3, 1, reinterpret_cast<LPBYTE>(&doc)));
    ASSERT_TRUE(Write(port, job.substr(0, 10)));
    ASSERT_TRUE(Write(port, job.substr(10)));
    ASSERT_TRUE(Table().pfnEndDocPort(port));
    EXPECT_EQ(printer->taken, job);

    BYTE information = 0;
    ASSERT_TRUE(QueryInformation(port, information));
    EXPECT_EQ(information, 0x80);
    // 0x18 keeps selected and no fault but clears not busy, so busy is added: 0xC0.
    printer->lines = 0x18;
    ASSERT_TRUE(QueryInformation(port, information));
    EXPECT_EQ(information, 0xC0);
    // With no readable status the query fails.
    printer->lines = std::nullopt;
    EXPECT_FALSE(QueryInformation(port, information));

    // A write the printer refuses surfaces as ERROR_WRITE_FAULT.
    printer->failWrites = true;
    EXPECT_FALSE(Write(port, "more"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WRITE_FAULT));
    ASSERT_TRUE(Table().pfnClosePort(port));

    HANDLE other = Open(u"LPT2");
    ASSERT_NE(other, nullptr);  // a port without a printer opens; its device does not
    EXPECT_FALSE(Write(other, "job"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED));
    ASSERT_TRUE(Table().pfnClosePort(other));
}

// The kernel's device: on a machine without /dev/lp8 the port says the device is not there.
TEST(ParallelPort, AMissingKernelDeviceIsReported) {
    struct stat info {};
    // LPT9 maps to /dev/lp8; the test is skipped where that device exists, since it would then
    // answer.
    if (stat("/dev/lp8", &info) == 0) {
        GTEST_SKIP() << "this machine has /dev/lp8";
    }
    // Opening succeeds because only the name is checked; the missing device shows at the first
    // query.
    HANDLE port = Open(u"LPT9");
    ASSERT_NE(port, nullptr);
    BYTE information = 0;
    EXPECT_FALSE(QueryInformation(port, information));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED));
    ASSERT_TRUE(Table().pfnClosePort(port));
}

}  // namespace
