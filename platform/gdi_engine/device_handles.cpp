#include "gdi_engine/device_handles.h"

#include "base/handle_table.h"

namespace platform::gdi {
namespace {

struct Device {
    DHPDEV pdev;
};

HandleTable<Device>& Devices() {
    static HandleTable<Device> devices;
    return devices;
}

}  // namespace

HDEV RegisterDevice(DHPDEV device) {
    return static_cast<HDEV>(Devices().Add(std::make_shared<Device>(Device{device})));
}

void AttachDevicePdev(HDEV handle, DHPDEV device) {
    if (const auto found = Devices().Find(handle))
        found->pdev = device;
}

void UnregisterDevice(HDEV handle) {
    Devices().Remove(handle);
}

DHPDEV FindDevice(HDEV handle) {
    const auto device = Devices().Find(handle);
    return device ? device->pdev : nullptr;
}

}  // namespace platform::gdi
