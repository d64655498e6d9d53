// Finding and opening USB printers: scripted devices by their interface names, and the
// machine's own devices through libusb, of which this machine may have none.
#include "usb/usb_printers.h"

#include <gtest/gtest.h>

#include <platform_extensions.h>
#include <platform_test_controls.h>

namespace {

using platform::usb::ListUsbPrinters;
using platform::usb::OpenUsbPrinter;
using platform::usb::UsbPrinterInterface;
using platform::usb::UsbPrinterLink;

// Every printer interface name ends with this suffix, as the name tests show.
constexpr char16_t kClass[] = u"{28d78fad-5a12-11d1-ae5b-0000f803a8c2}";

// Keeps every byte it was given and reads back from the start of them without using them up. Its
// port status is fixed, and every vendor request fails.
class EchoPrinter : public platform::usb::ScriptedUsbPrinter {
public:
    bool Write(std::string_view bytes) override {
        taken += bytes;
        return true;
    }
    std::string Read(size_t size) override { return taken.substr(0, size); }
    std::optional<uint8_t> PortStatus() override { return 0x18; }
    std::optional<std::string> VendorRequest(uint8_t, uint16_t, size_t) override {
        return std::nullopt;
    }
    std::string taken;
};

TEST(UsbPrinters, ScriptedDevicesAreListedAndOpenedByTheirNames) {
    auto printer = std::make_shared<EchoPrinter>();
    // Replaces the process-wide backend, so from here on ListUsbPrinters and OpenUsbPrinter reach
    // only these two devices.
    platform::usb::UseScriptedUsbDevices(
        {{0x0C8A, 0x880A, "S1", printer}, {0x0C8A, 0x1000, "S2", std::make_shared<EchoPrinter>()}});

    std::vector<UsbPrinterInterface> printers;
    ASSERT_EQ(ListUsbPrinters(printers), static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_EQ(printers.size(), 2u);
    // "S1" is a usable serial, so it becomes the instance part of the name instead of the bus
    // place.
    EXPECT_EQ(printers[0].name, u"\\\\?\\USB#VID_0C8A&PID_880A#S1#" + std::u16string(kClass));
    EXPECT_EQ(printers[1].productId, 0x1000);

    std::shared_ptr<UsbPrinterLink> link;
    // Only the fixed parts are lowered, while the serial stays as listed, to show that the name is
    // matched ignoring case.
    std::u16string lower = u"\\\\?\\usb#vid_0c8a&pid_880a#S1#" + std::u16string(kClass);
    ASSERT_EQ(OpenUsbPrinter(lower, link), static_cast<DWORD>(ERROR_SUCCESS));
    DWORD written = 0;
    ASSERT_EQ(link->BulkOut(reinterpret_cast<const BYTE*>("job"), 3, 1000, written),
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(written, 3u);
    // The write reached the shared printer object created above, not a copy.
    EXPECT_EQ(printer->taken, "job");

    // No scripted device has serial S9. Because OpenUsbPrinter resets `link` before trying, the
    // link opened earlier is dropped as well.
    EXPECT_EQ(OpenUsbPrinter(u"\\\\?\\USB#VID_0C8A&PID_880A#S9#" + std::u16string(kClass), link),
              static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED));
    EXPECT_EQ(link, nullptr);
}

// Whatever this machine has: every printer listed has a name of the system's form, and a
// printer that is not there cannot be opened.
TEST(UsbPrinters, TheMachinesDevicesThroughLibusb) {
    std::vector<UsbPrinterInterface> printers;
    const DWORD listed = ListUsbPrinters(printers);
    // Listing can fail on a machine, and then the list must stay empty because ListUsbPrinters
    // clears it first.
    if (listed != ERROR_SUCCESS) {
        EXPECT_TRUE(printers.empty());
    }
    for (const UsbPrinterInterface& printer : printers) {
        EXPECT_EQ(printer.name.rfind(u"\\\\?\\USB#VID_", 0), 0u);
        EXPECT_TRUE(printer.name.ends_with(kClass));
    }

    std::shared_ptr<UsbPrinterLink> link;
    const DWORD opened =
        OpenUsbPrinter(u"\\\\?\\USB#VID_FFFF&PID_FFFF#NONE#" + std::u16string(kClass), link);
    // If listing failed, opening is expected to fail with the same code. Otherwise the made-up
    // VID_FFFF device is simply not found.
    EXPECT_EQ(opened,
              listed == ERROR_SUCCESS ? static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED) : listed);
    EXPECT_EQ(link, nullptr);
}

}  // namespace
