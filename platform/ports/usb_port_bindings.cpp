/*
 * Resolves a USB port name to the device interface of the printer bound to it, keeping each
 * binding as a registry key per port under kUsbPortsKey in HKEY_LOCAL_MACHINE. UsbPortDevice
 * checks the name and reads that port's key. Only when the key gives nothing does it list the USB
 * printers present, bind each one that no port key names yet, and read again. Binding claims the
 * lowest port number whose key the call itself creates, so a key that already exists is never
 * overwritten.
 */
#include "ports/usb_port_bindings.h"

#include <cstdio>
#include <vector>

#include <platform_extensions.h>
#include <windows.h>

#include "usb/usb_printers.h"

namespace platform::ports {
namespace {

constexpr char16_t kDeviceValue[] = u"Device Interface";
constexpr unsigned kLastPortNumber = 999;

// Three digits with leading zeros: 7 gives "USB007". Eight chars hold "USB999" and its terminator.
std::u16string PortName(unsigned number) {
    char name[8];
    std::snprintf(name, sizeof name, "USB%03u", number);
    return Utf8ToUtf16(name);
}

std::u16string PortKey(const std::u16string& portName) {
    return std::u16string(kUsbPortsKey) + u"\\" + portName;
}

std::optional<std::u16string> ReadBinding(const std::u16string& portName) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, PortKey(portName).c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    char16_t text[512] = {};
    // One character is held back and the buffer starts zeroed, so the text stays terminated even
    // when the stored value has no terminator.
    DWORD type = 0, size = sizeof text - sizeof(char16_t);
    const LSTATUS status =
        RegQueryValueExW(key, kDeviceValue, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    // A missing, non-text or empty value leaves the port unbound.
    if (status != ERROR_SUCCESS || type != REG_SZ || text[0] == 0) {
        return std::nullopt;
    }
    return std::u16string(text);
}

// The devices that have a port.
std::vector<std::u16string> BoundDevices() {
    std::vector<std::u16string> devices;
    HKEY ports = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUsbPortsKey, 0, KEY_READ, &ports) != ERROR_SUCCESS) {
        return devices;
    }
    char16_t name[256];
    for (DWORD index = 0;; ++index) {
        // Reset on each pass because RegEnumKeyExW writes the name's length back into it. The loop
        // ends at the first failure, which includes the end of the list.
        DWORD length = 256;
        if (RegEnumKeyExW(ports, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        if (std::optional<std::u16string> device = ReadBinding(std::u16string(name, length))) {
            devices.push_back(*device);
        }
    }
    RegCloseKey(ports);
    return devices;
}

bool IsBound(const std::u16string& device, const std::vector<std::u16string>& bound) {
    for (const std::u16string& other : bound) {
        // Device names are compared without regard to case.
        if (_wcsicmp(other.c_str(), device.c_str()) == 0) {
            return true;
        }
    }
    return false;
}

// Takes the lowest port number whose key this call creates, so that two processes binding at
// once never share one.
void Bind(const std::u16string& device) {
    for (unsigned number = 1; number <= kLastPortNumber; ++number) {
        HKEY key = nullptr;
        DWORD disposition = 0;
        // A failed create stops the search and leaves the device unbound.
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, PortKey(PortName(number)).c_str(), 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, &disposition) != ERROR_SUCCESS) {
            return;
        }
        // An existing key already belongs to a port, so it is only closed and the next number is
        // tried.
        if (disposition == REG_CREATED_NEW_KEY) {
            // The size counts the terminator.
            RegSetValueExW(key, kDeviceValue, 0, REG_SZ,
                           reinterpret_cast<const BYTE*>(device.c_str()),
                           static_cast<DWORD>((device.size() + 1) * sizeof(char16_t)));
        }
        RegCloseKey(key);
        if (disposition == REG_CREATED_NEW_KEY) {
            return;
        }
    }
}

void BindNewPrinters() {
    std::vector<usb::UsbPrinterInterface> printers;
    if (usb::ListUsbPrinters(printers) != ERROR_SUCCESS) {
        return;
    }
    // Read once before binding, so printers bound in this loop are not added to it.
    const std::vector<std::u16string> bound = BoundDevices();
    for (const usb::UsbPrinterInterface& printer : printers) {
        if (!IsBound(printer.name, bound)) {
            Bind(printer.name);
        }
    }
}

}  // namespace

bool IsUsbPortName(const std::u16string& portName) {
    // Exactly six characters: "USB" in any case, then three digits other than 000. "usb002"
    // passes; "USB1" and "USB0001" do not.
    if (portName.size() != 6 || _wcsnicmp(portName.c_str(), u"USB", 3) != 0) {
        return false;
    }
    for (size_t i = 3; i < 6; ++i) {
        if (portName[i] < u'0' || portName[i] > u'9') {
            return false;
        }
    }
    return portName != u"USB000";
}

std::optional<std::u16string> UsbPortDevice(const std::u16string& portName) {
    if (!IsUsbPortName(portName)) {
        return std::nullopt;
    }
    if (std::optional<std::u16string> bound = ReadBinding(portName)) {
        return bound;
    }
    BindNewPrinters();
    return ReadBinding(portName);
}

}  // namespace platform::ports
