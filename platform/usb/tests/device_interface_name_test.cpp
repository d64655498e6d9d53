// The names USB printer interfaces get: the system's device-interface form, with the serial
// number as the instance when it is usable and the place on the bus otherwise.
#include "usb/device_interface_name.h"

#include <gtest/gtest.h>

#include <platform_extensions.h>

namespace {

using platform::usb::PrinterInterfaceName;

struct NameCase {
    uint16_t vendorId;
    uint16_t productId;
    std::string serial;
    std::u16string expected;
};

TEST(DeviceInterfaceName, FollowsTheSystemsFormWithTheSerialOrTheBusPlace) {
    const NameCase cases[] = {
        {0x0C8A, 0x880A, "A1B2C3",
         u"\\\\?\\USB#VID_0C8A&PID_880A#A1B2C3#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}"},
        {0x04b8, 0x0005, "",
         u"\\\\?\\USB#VID_04B8&PID_0005#0&3-1.4#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}"},
        // Serials that would break the name or are not plain ASCII stand back for the place.
        {0x0001, 0x0002, "AB#12",
         u"\\\\?\\USB#VID_0001&PID_0002#0&3-1.4#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}"},
        {0x0001, 0x0002, "AB&12",
         u"\\\\?\\USB#VID_0001&PID_0002#0&3-1.4#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}"},
        {0x0001, 0x0002, "AB 12",
         u"\\\\?\\USB#VID_0001&PID_0002#0&3-1.4#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}"},
        {0x0001, 0x0002, "\xC3\xA9t\xC3\xA9",
         u"\\\\?\\USB#VID_0001&PID_0002#0&3-1.4#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}"},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(PrinterInterfaceName(c.vendorId, c.productId, c.serial, "3-1.4"), c.expected)
            << c.serial;
    }
}

}  // namespace
