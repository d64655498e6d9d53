// The USB port monitor's table over scripted USB printers: ports named as the system names
// them and kept per printer, job bytes unchanged, the port status and vendor requests through
// GetPrinterDataFromPort, reads under the port's time-outs on the layer's clock, and a lost
// printer opened anew.
#include "ports/usb_port_monitor.h"

#include <map>
#include <mutex>
#include <string>

#include <gtest/gtest.h>

#include <platform_extensions.h>
#include <platform_test_controls.h>
#include <windows.h>
#include <winspool.h>

namespace {

using platform::ports::UsbPortMonitor;
using platform::usb::ScriptedUsbDevice;

// The same control codes as the monitor's own constants, for the port status and the vendor IN
// request.
constexpr DWORD kGetLptStatus = 0x220030;
constexpr DWORD kVendorGetCommand = 0x22003C;

// A scripted printer whose behaviour and records the tests set and read directly; each override
// takes mutex before touching the fields.
class ScriptedPrinter : public platform::usb::ScriptedUsbPrinter {
public:
    // With failWrites set, a write takes nothing and fails. Otherwise the bytes are appended to
    // taken, so a job written in pieces shows up joined.
    bool Write(std::string_view bytes) override {
        std::lock_guard lock(mutex);
        if (failWrites) {
            return false;
        }
        taken += bytes;
        return true;
    }
    // Hands out at most size bytes from the front of reply and removes them, so the next read
    // continues where this one stopped. Once reply is empty it returns an empty string.
    std::string Read(size_t size) override {
        std::lock_guard lock(mutex);
        std::string bytes = reply.substr(0, size);
        reply.erase(0, bytes.size());
        return bytes;
    }
    // An empty optional makes the status request fail.
    std::optional<uint8_t> PortStatus() override {
        std::lock_guard lock(mutex);
        return status;
    }
    // Every request is recorded before it is answered, refused ones included. Only request 0xAA
    // for a value present in areas is answered, cut to the asked length: asking 4096 bytes of a
    // four-byte entry gives four.
    std::optional<std::string> VendorRequest(uint8_t request, uint16_t value,
                                             size_t length) override {
        std::lock_guard lock(mutex);
        requests.push_back({request, value, length});
        const auto found = areas.find(value);
        if (request != 0xAA || found == areas.end()) {
            return std::nullopt;
        }
        return found->second.substr(0, length);
    }

    struct Request {
        uint8_t request;
        uint16_t value;
        size_t length;
    };
    std::mutex mutex;
    bool failWrites = false;
    std::string taken;
    std::string reply;
    std::optional<uint8_t> status = 0x18;
    std::map<uint16_t, std::string> areas;
    std::vector<Request> requests;
};

const MONITOR& Table() {
    return UsbPortMonitor().Monitor;
}

// The name is taken by value so pfnOpenPort gets a writable pointer. On failure the result is null
// and the last error is left for the caller.
HANDLE Open(std::u16string name) {
    HANDLE port = nullptr;
    return Table().pfnOpenPort(name.data(), &port) ? port : nullptr;
}

BOOL Write(HANDLE port, std::string bytes) {
    DWORD written = 0;
    const BOOL ok = Table().pfnWritePort(port, reinterpret_cast<LPBYTE>(bytes.data()),
                                         static_cast<DWORD>(bytes.size()), &written);
    EXPECT_EQ(written, ok ? bytes.size() : 0u);
    return ok;
}

// Passes job id 7 and info level 1, with a DOC_INFO_1W that names only the document.
BOOL StartDoc(HANDLE port) {
    std::u16string printerName = u"Card Printer", docName = u"Card";
    DOC_INFO_1W doc{docName.data(), nullptr, nullptr};
    return Table().pfnStartDocPort(port, printerName.data(), 7, 1, reinterpret_cast<LPBYTE>(&doc));
}

// Byte strings pass unchanged through the wide-text parameters of GetPrinterDataFromPort. No value
// name is given, so the control code selects the request, and both sizes are in bytes.
BOOL Control(HANDLE port, DWORD code, std::string input, std::string& output, DWORD& returned) {
    return Table().pfnGetPrinterDataFromPort(
        port, code, nullptr, reinterpret_cast<LPWSTR>(input.data()),
        static_cast<DWORD>(input.size()), reinterpret_cast<LPWSTR>(output.data()),
        static_cast<DWORD>(output.size()), &returned);
}

class UsbPort : public ::testing::Test {
protected:
    void SetUp() override {
        // A single scripted printer, which the fixture expects to reach through USB001.
        platform::usb::UseScriptedUsbDevices({{0x0C8A, 0x880A, "CARD1", printer_}});
        port_ = Open(u"USB001");
        ASSERT_NE(port_, nullptr);
    }
    // The port opened in SetUp is closed after each test.
    void TearDown() override { EXPECT_TRUE(Table().pfnClosePort(port_)); }

    // Shared with the scripted device list, so the test sees what the monitor wrote.
    std::shared_ptr<ScriptedPrinter> printer_ = std::make_shared<ScriptedPrinter>();
    HANDLE port_ = nullptr;
};

TEST_F(UsbPort, AJobWrittenInPiecesReachesThePrinterUnchanged) {
    const std::string job =
        std::string(64, '\x05') + "\x01,NOC1,SZK4\x1C\x00\x03\x1C\x05\x1CK:\x03";
    ASSERT_TRUE(StartDoc(port_));
    // Two writes, of 30 bytes and then the rest, must reach the printer as the one job.
    ASSERT_TRUE(Write(port_, job.substr(0, 30)));
    ASSERT_TRUE(Write(port_, job.substr(30)));
    ASSERT_TRUE(Table().pfnEndDocPort(port_));
    EXPECT_EQ(printer_->taken, job);
}

// The port status byte goes out as the printer gives it; the monitors read its bits.
TEST_F(UsbPort, ThePortStatusRequestAnswersThePrintersByte) {
    for (const uint8_t status : {0x18, 0x08, 0x10, 0x38, 0x00}) {
        printer_->status = status;
        // Filled with 0x7F, so a status byte that was never written would show.
        std::string output(4, '\x7F');
        DWORD returned = 0;
        ASSERT_TRUE(Control(port_, kGetLptStatus, "", output, returned));
        EXPECT_EQ(returned, 1u);
        EXPECT_EQ(static_cast<uint8_t>(output[0]), status);
    }

    printer_->status = std::nullopt;
    std::string output(1, '\0');
    // Starts at 9, to show that a failed request sets the returned count to 0.
    DWORD returned = 9;
    EXPECT_FALSE(Control(port_, kGetLptStatus, "", output, returned));
    EXPECT_EQ(returned, 0u);

    std::string none;
    printer_->status = 0x18;
    // An empty output buffer cannot take the status byte, so the request fails before the printer
    // is asked.
    EXPECT_FALSE(Control(port_, kGetLptStatus, "", none, returned));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST_F(UsbPort, TheVendorRequestCarriesRequestValueAndLength) {
    printer_->areas[0x0008] = std::string("\x01\x00\x00\x00\x02\x00\x00\x00", 8);
    printer_->areas[0x1001] = "FPGA";

    std::string area(8, '\0');
    DWORD returned = 0;
    // The input gives request 0xAA and value 0x00 << 8 | 0x08 = 0x0008; the length asked is the
    // output's size, 8.
    ASSERT_TRUE(Control(port_, kVendorGetCommand, std::string("\xAA\x00\x08", 3), area, returned));
    EXPECT_EQ(returned, 8u);
    EXPECT_EQ(area, printer_->areas[0x0008]);

    std::string longer(4096, '\0');  // the printer sends less than asked
    // A literal without zero bytes keeps all three: value 0x10 << 8 | 0x01 = 0x1001, and the
    // length is 4096.
    ASSERT_TRUE(Control(port_, kVendorGetCommand, "\xAA\x10\x01", longer, returned));
    EXPECT_EQ(returned, 4u);
    EXPECT_EQ(longer.substr(0, 4), "FPGA");

    ASSERT_EQ(printer_->requests.size(), 2u);
    EXPECT_EQ(printer_->requests[0].request, 0xAA);
    EXPECT_EQ(printer_->requests[0].value, 0x0008);
    EXPECT_EQ(printer_->requests[0].length, 8u);
    EXPECT_EQ(printer_->requests[1].value, 0x1001);
    EXPECT_EQ(printer_->requests[1].length, 4096u);

    EXPECT_FALSE(Control(port_, kVendorGetCommand, "\xAD\x03\xFF", area, returned));  // stalled
    // Two input bytes are fewer than a vendor request needs, so the monitor refuses it without
    // asking the printer.
    EXPECT_FALSE(Control(port_, kVendorGetCommand, "\xAA\x00", area, returned));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(UsbPort, RequestsTheKindDoesNotKnowAreRefused) {
    std::string output(4, '\0');
    DWORD returned = 0;
    // An unknown code is refused by the USB link itself; code 0 gets ERROR_NOT_SUPPORTED instead.
    EXPECT_FALSE(Control(port_, 0x160004, "", output, returned));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FUNCTION));
    EXPECT_FALSE(Control(port_, 0, "", output, returned));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
}

// Between jobs too: the monitors write a query and read the reply without a document.
TEST_F(UsbPort, ReadPortTakesTheReplyOrWaitsItsTimeOutOnTheLayersClock) {
    // With the virtual clock, the read's wait can be checked as an exact tick difference.
    platform::UseVirtualClock({2026, 1, 4, 5, 10, 0, 0, 0});
    // The read settings match the TCP test but with a 20000 ms constant: a read returns what is
    // there or, with nothing there, comes back after 20000 ms.
    COMMTIMEOUTS timeouts{0xFFFFFFFF, 0xFFFFFFFF, 20000, 0, 500};
    ASSERT_TRUE(Table().pfnSetPortTimeOuts(port_, &timeouts, 0));
    // The query is written without StartDoc.
    ASSERT_TRUE(Write(port_, "\x01INF\x1C\x03"));
    printer_->reply = "\x02STA$$,0\x03";

    BYTE reply[1024];
    DWORD read = 0;
    // Four bytes are asked and four taken; the second read gets the remaining five.
    ASSERT_TRUE(Table().pfnReadPort(port_, reply, 4, &read));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(reply), read), "\x02STA");
    ASSERT_TRUE(Table().pfnReadPort(port_, reply, sizeof reply, &read));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(reply), read), "$$,0\x03");

    const ULONGLONG before = GetTickCount64();
    // The reply is used up, so this read waits the whole constant and returns nothing.
    ASSERT_TRUE(Table().pfnReadPort(port_, reply, sizeof reply, &read));
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(GetTickCount64() - before, 20000u);
}

TEST_F(UsbPort, APrinterThatWentAwayIsOpenedAgainWhenItIsBack) {
    printer_->failWrites = true;
    // The printer refuses the write, as an unplugged one would.
    EXPECT_FALSE(Write(port_, "lost"));

    // With no devices present, the port cannot reach its printer when the next document starts.
    platform::usb::UseScriptedUsbDevices({});
    EXPECT_FALSE(StartDoc(port_));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED));

    auto back = std::make_shared<ScriptedPrinter>();
    // A new printer object comes back with the same ids and serial; the same port handle reaches
    // it at StartDoc.
    platform::usb::UseScriptedUsbDevices({{0x0C8A, 0x880A, "CARD1", back}});
    ASSERT_TRUE(StartDoc(port_));
    ASSERT_TRUE(Write(port_, "job"));
    EXPECT_EQ(back->taken, "job");
}

// Each printer gets the lowest free port when first seen and keeps it, whatever order the
// printers are found in later.
TEST(UsbPortNames, PrintersKeepTheirPortsAndNewOnesTakeTheNextFree) {
    auto first = std::make_shared<ScriptedPrinter>();
    auto second = std::make_shared<ScriptedPrinter>();
    auto third = std::make_shared<ScriptedPrinter>();
    // Opening USB001 binds each present printer that has no port, in the order listed: ONE gets
    // USB001 and TWO gets USB002.
    platform::usb::UseScriptedUsbDevices(
        {{0x0C8A, 0x880A, "ONE", first}, {0x0C8A, 0x880A, "TWO", second}});
    HANDLE one = Open(u"USB001");
    ASSERT_NE(one, nullptr);
    ASSERT_TRUE(Write(one, "1"));
    ASSERT_TRUE(Table().pfnClosePort(one));

    // Listed in another order and with a new printer: the two bound printers keep their ports, and
    // THREE takes the next free one, USB003.
    platform::usb::UseScriptedUsbDevices({{0x0C8A, 0x1800, "THREE", third},
                                          {0x0C8A, 0x880A, "TWO", second},
                                          {0x0C8A, 0x880A, "ONE", first}});
    const std::pair<const char16_t*, ScriptedPrinter*> ports[] = {
        {u"USB001", first.get()}, {u"usb002", second.get()}, {u"USB003", third.get()}};
    for (const auto& [name, printer] : ports) {
        HANDLE port = Open(name);
        ASSERT_NE(port, nullptr) << platform::Utf16ToUtf8(name);
        ASSERT_TRUE(Write(port, "x"));
        ASSERT_TRUE(Table().pfnClosePort(port));
        // first already holds the earlier "1", so only the end is checked.
        EXPECT_TRUE(printer->taken.ends_with("x")) << platform::Utf16ToUtf8(name);
    }

    // USB004 has no printer and USB000 is never a port. USB1 and USB0001 have the wrong length;
    // LPT1 lacks the prefix and USBABC the digits.
    for (const char16_t* name : {u"USB004", u"USB000", u"USB1", u"USB0001", u"LPT1", u"USBABC"}) {
        EXPECT_EQ(Open(name), nullptr) << platform::Utf16ToUtf8(name);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_UNKNOWN_PORT));
    }
}

}  // namespace
