// Device-interface events for the windows registered with RegisterDeviceNotificationW. The
// area that watches the devices (USB) tells of each arrival and removal here.
#pragma once

#include <guiddef.h>

#include <string>
#include <string_view>

#include <windows.h>

namespace platform::shell {

// A USB device's interface name as the system gives it:
// "\\?\USB#VID_04D8&PID_000A#<serial>#{A5DCBF10-6530-11D2-901F-00C04FB951ED}".
std::u16string UsbDeviceInterfaceName(WORD vendorId, WORD productId, std::u16string_view serial,
                                      const GUID& interfaceClass);

// Sends WM_DEVICECHANGE with `event` (DBT_DEVICEARRIVAL, DBT_DEVICEREMOVECOMPLETE) and a
// DEV_BROADCAST_DEVICEINTERFACE_W of the class and name to every window registered for the
// class, one after the other, waiting for each to answer. Call it from a thread that owns none
// of those windows or from the windows' own thread.
void BroadcastDeviceInterfaceEvent(UINT event, const GUID& interfaceClass,
                                   std::u16string_view name);

}  // namespace platform::shell
