/*
 * Finds USB printers through libusb and opens them as links. ForEachPrinter walks the device list
 * of one process-wide context, and Describe keeps each device whose active configuration has a
 * printer-class setting with a bulk OUT pipe, naming it with PrinterInterfaceName. ListPrinters
 * collects those names; Open walks the list again, matches the name case-insensitively and claims
 * the interface. LibusbLink owns the open handle and the claim, releasing both when it is
 * destroyed, and serves bulk writes, whole-packet bulk reads, the class port status and vendor
 * requests. ErrorOf turns libusb results into Win32 error codes.
 */
#include "usb/libusb_backend.h"

#include <libusb.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include <platform_extensions.h>
#include <windows.h>

#include "usb/device_interface_name.h"

namespace platform::usb {
namespace {

constexpr uint8_t kPrinterClass = 7;
constexpr uint8_t kGetPortStatus = 1;
// Request types: device to host, class or vendor, to the interface.
constexpr uint8_t kClassInterfaceIn = 0xA1;
constexpr uint8_t kVendorInterfaceIn = 0xC1;
// The limit for control transfers; bulk transfers use the caller's timeout instead.
constexpr unsigned kControlTimeoutMs = 5000;

// Any result not listed (pipe, overflow, I/O and so on) becomes ERROR_GEN_FAILURE.
DWORD ErrorOf(int result) {
    switch (result) {
        case LIBUSB_SUCCESS:
            return ERROR_SUCCESS;
        case LIBUSB_ERROR_ACCESS:
            return ERROR_ACCESS_DENIED;
        case LIBUSB_ERROR_NO_DEVICE:
        case LIBUSB_ERROR_NOT_FOUND:
            return ERROR_DEVICE_NOT_CONNECTED;
        case LIBUSB_ERROR_BUSY:
            return ERROR_BUSY;
        case LIBUSB_ERROR_TIMEOUT:
            return ERROR_TIMEOUT;
        case LIBUSB_ERROR_NO_MEM:
            return ERROR_NOT_ENOUGH_MEMORY;
        case LIBUSB_ERROR_NOT_SUPPORTED:
            return ERROR_NOT_SUPPORTED;
        default:
            return ERROR_GEN_FAILURE;
    }
}

// One context for the process, made at first use and kept (devices may be open until exit).
DWORD Context(libusb_context*& context) {
    // The mutex makes first-use initialisation happen once even when threads arrive together.
    static std::mutex mutex;
    static libusb_context* shared = nullptr;
    std::lock_guard lock(mutex);
    if (shared == nullptr) {
        const int result = libusb_init(&shared);
        if (result != LIBUSB_SUCCESS) {
            // Stays null after a failed init, so the next call tries again.
            shared = nullptr;
            return ErrorOf(result);
        }
    }
    context = shared;
    return ERROR_SUCCESS;
}

// Where a printer interface is: its setting and pipes.
struct PrinterSetting {
    uint8_t interfaceNumber = 0;
    uint8_t alternateSetting = 0;
    uint8_t bulkOut = 0;
    uint8_t bulkIn = 0;  // 0: a one-way printer
    // Replaced by the IN endpoint's packet size when one is found; BulkIn uses it to size its
    // transfers.
    uint16_t inPacketSize = 64;
};

// Looks at every alternate setting of every interface. Example: settings A (OUT only), B (OUT and
// IN) and C (OUT and IN) give A first, then B replaces it, and C is ignored. A setting without a
// bulk OUT pipe is never chosen, and nullopt means there is no usable printer setting.
std::optional<PrinterSetting> FindPrinterSetting(const libusb_config_descriptor& config) {
    std::optional<PrinterSetting> found;
    for (int i = 0; i < config.bNumInterfaces; ++i) {
        const libusb_interface& interface = config.interface[i];
        for (int a = 0; a < interface.num_altsetting; ++a) {
            const libusb_interface_descriptor& setting = interface.altsetting[a];
            if (setting.bInterfaceClass != kPrinterClass) {
                continue;
            }
            PrinterSetting candidate{setting.bInterfaceNumber, setting.bAlternateSetting};
            for (int e = 0; e < setting.bNumEndpoints; ++e) {
                const libusb_endpoint_descriptor& endpoint = setting.endpoint[e];
                // Interrupt and isochronous endpoints are skipped.
                if ((endpoint.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) !=
                    LIBUSB_TRANSFER_TYPE_BULK) {
                    continue;
                }
                // If a setting has several bulk pipes in one direction, the last one wins.
                if (endpoint.bEndpointAddress & LIBUSB_ENDPOINT_IN) {
                    candidate.bulkIn = endpoint.bEndpointAddress;
                    // Held at 1 or more so that BulkIn's packet arithmetic never divides by zero.
                    candidate.inPacketSize = std::max<uint16_t>(endpoint.wMaxPacketSize, 1);
                } else {
                    candidate.bulkOut = endpoint.bEndpointAddress;
                }
            }
            // The first setting with a pipe each way, else the first with a way out.
            if (candidate.bulkOut != 0 && (!found || (found->bulkIn == 0 && candidate.bulkIn))) {
                found = candidate;
            }
        }
    }
    return found;
}

// The bus number, a dash, then the port path joined with dots: bus 1 with ports 4 and 2 gives
// "1-4.2". If the port numbers cannot be read, the count is negative and the result is just "1-".
std::string BusPlace(libusb_device* device) {
    uint8_t ports[8];
    const int count = libusb_get_port_numbers(device, ports, sizeof ports);
    std::string place = std::to_string(libusb_get_bus_number(device)) + "-";
    for (int i = 0; i < count; ++i) {
        place += (i ? "." : "") + std::to_string(ports[i]);
    }
    return place;
}

// The serial number, when the device has one and lets us read it.
std::string SerialOf(libusb_device* device, const libusb_device_descriptor& descriptor) {
    libusb_device_handle* handle = nullptr;
    if (descriptor.iSerialNumber == 0 || libusb_open(device, &handle) != LIBUSB_SUCCESS) {
        return {};
    }
    unsigned char text[256] = {};
    const int length =
        libusb_get_string_descriptor_ascii(handle, descriptor.iSerialNumber, text, sizeof text);
    libusb_close(handle);
    return length > 0 ? std::string(reinterpret_cast<char*>(text), length) : std::string();
}

struct FoundPrinter {
    UsbPrinterInterface name;
    PrinterSetting setting;
};

// Nullopt when the descriptors cannot be read or no printer setting is found. The configuration is
// freed before returning, because only the copied setting is kept.
std::optional<FoundPrinter> Describe(libusb_device* device) {
    libusb_device_descriptor descriptor{};
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_device_descriptor(device, &descriptor) != LIBUSB_SUCCESS ||
        libusb_get_active_config_descriptor(device, &config) != LIBUSB_SUCCESS) {
        return std::nullopt;
    }
    const std::optional<PrinterSetting> setting = FindPrinterSetting(*config);
    libusb_free_config_descriptor(config);
    if (!setting) {
        return std::nullopt;
    }
    // The interface name, vendor id and product id describe the printer; the setting is kept for
    // OpenLink.
    return FoundPrinter{{PrinterInterfaceName(descriptor.idVendor, descriptor.idProduct,
                                              SerialOf(device, descriptor), BusPlace(device)),
                         descriptor.idVendor, descriptor.idProduct},
                        *setting};
}

// Calls `visit` with every printer present until it returns true.
template <typename Visit>
DWORD ForEachPrinter(Visit visit) {
    libusb_context* context = nullptr;
    if (const DWORD error = Context(context); error != ERROR_SUCCESS) {
        return error;
    }
    libusb_device** devices = nullptr;
    const ssize_t count = libusb_get_device_list(context, &devices);
    // A negative count is a libusb error code.
    if (count < 0) {
        return ErrorOf(static_cast<int>(count));
    }
    for (ssize_t i = 0; i < count; ++i) {
        const std::optional<FoundPrinter> printer = Describe(devices[i]);
        if (printer && visit(devices[i], *printer)) {
            break;
        }
    }
    libusb_free_device_list(devices, 1);
    // Success even when no printer was found or matched; callers tell that apart themselves.
    return ERROR_SUCCESS;
}

class LibusbLink : public UsbPrinterLink {
public:
    LibusbLink(libusb_device_handle* handle, const PrinterSetting& setting)
        : handle_(handle), setting_(setting) {}
    // The claim is released before the handle is closed; OpenLink has already claimed the
    // interface for every link it makes.
    ~LibusbLink() override {
        libusb_release_interface(handle_, setting_.interfaceNumber);
        libusb_close(handle_);
    }

    // Sends in chunks of at most 1 MiB, so each length fits an int, and the timeout applies to
    // each chunk. Example: 2.5 MiB goes as 1, 1 and 0.5 MiB. `written` counts what went even when
    // a chunk fails, so the caller learns how far the data got.
    DWORD BulkOut(const BYTE* data, DWORD size, DWORD timeoutMs, DWORD& written) override {
        written = 0;
        while (written < size) {
            int sent = 0;
            const int chunk = static_cast<int>(std::min<DWORD>(size - written, 1u << 20));
            const int result =
                libusb_bulk_transfer(handle_, setting_.bulkOut, const_cast<BYTE*>(data) + written,
                                     chunk, &sent, timeoutMs);
            written += static_cast<DWORD>(sent);
            if (result != LIBUSB_SUCCESS) {
                return ErrorOf(result);
            }
        }
        return ERROR_SUCCESS;
    }

    // Reads whole packets, so that a printer sending more than asked never overflows the
    // transfer; bytes beyond the caller's size wait for the next read.
    DWORD BulkIn(BYTE* buffer, DWORD size, DWORD timeoutMs, DWORD& read) override {
        read = 0;
        if (setting_.bulkIn == 0) {
            return ERROR_NOT_SUPPORTED;
        }
        // The lock serialises reads so that only one thread at a time fills or drains pending_.
        std::lock_guard lock(readMutex_);
        if (pending_.empty()) {
            // Rounds the request up to whole packets; a size of 0 still reads one packet. Example:
            // size 100 with 64-byte packets gives a 128-byte transfer.
            const size_t packets =
                (std::max<DWORD>(size, 1) + setting_.inPacketSize - 1) / setting_.inPacketSize;
            std::string packet(packets * setting_.inPacketSize, '\0');
            int received = 0;
            const int result = libusb_bulk_transfer(
                handle_, setting_.bulkIn, reinterpret_cast<BYTE*>(packet.data()),
                static_cast<int>(packet.size()), &received, timeoutMs);
            // A timeout or error that still delivered bytes counts as a read; the error is
            // reported only when nothing came.
            if (result != LIBUSB_SUCCESS && received == 0) {
                return ErrorOf(result);
            }
            // Keeps everything received. Example: asked for 100, got 128, so 100 are returned now
            // and 28 wait, and the next call serves them without any transfer.
            pending_.assign(packet.data(), static_cast<size_t>(received));
        }
        read = static_cast<DWORD>(std::min<size_t>(pending_.size(), size));
        std::memcpy(buffer, pending_.data(), read);
        pending_.erase(0, read);
        return ERROR_SUCCESS;
    }

    DWORD GetPortStatus(BYTE& status) override {
        const int result =
            libusb_control_transfer(handle_, kClassInterfaceIn, kGetPortStatus, 0,
                                    setting_.interfaceNumber, &status, 1, kControlTimeoutMs);
        // Exactly one byte counts as success; a short reply gives ERROR_GEN_FAILURE, and a libusb
        // error is mapped.
        return result == 1 ? ERROR_SUCCESS : result < 0 ? ErrorOf(result) : ERROR_GEN_FAILURE;
    }

    DWORD VendorIn(BYTE request, WORD value, BYTE* buffer, WORD size, DWORD& read) override {
        read = 0;
        const int result =
            libusb_control_transfer(handle_, kVendorInterfaceIn, request, value,
                                    setting_.interfaceNumber, buffer, size, kControlTimeoutMs);
        if (result < 0) {
            return ErrorOf(result);
        }
        // May be fewer bytes than asked for; a device may answer a vendor request short.
        read = static_cast<DWORD>(result);
        return ERROR_SUCCESS;
    }

private:
    libusb_device_handle* handle_;
    PrinterSetting setting_;
    std::mutex readMutex_;
    std::string pending_;
};

// On any failure the handle is closed and any claim is released, so `link` is set only on success.
DWORD OpenLink(libusb_device* device, const PrinterSetting& setting,
               std::shared_ptr<UsbPrinterLink>& link) {
    libusb_device_handle* handle = nullptr;
    int result = libusb_open(device, &handle);
    if (result != LIBUSB_SUCCESS) {
        return ErrorOf(result);
    }
    // The kernel's own printer driver gives the interface up while we hold it.
    libusb_set_auto_detach_kernel_driver(handle, 1);
    result = libusb_claim_interface(handle, setting.interfaceNumber);
    // Claiming leaves alternate setting 0 in place, so only other settings need selecting.
    if (result == LIBUSB_SUCCESS && setting.alternateSetting != 0) {
        result = libusb_set_interface_alt_setting(handle, setting.interfaceNumber,
                                                  setting.alternateSetting);
        if (result != LIBUSB_SUCCESS) {
            libusb_release_interface(handle, setting.interfaceNumber);
        }
    }
    if (result != LIBUSB_SUCCESS) {
        libusb_close(handle);
        return ErrorOf(result);
    }
    // The link now owns the handle and the claim.
    link = std::make_shared<LibusbLink>(handle, setting);
    return ERROR_SUCCESS;
}

}  // namespace

// Appends to `printers` without clearing it, and returns false so that every printer is visited.
DWORD LibusbBackend::ListPrinters(std::vector<UsbPrinterInterface>& printers) {
    return ForEachPrinter([&](libusb_device*, const FoundPrinter& printer) {
        printers.push_back(printer.name);
        return false;
    });
}

// Takes the first printer whose name matches, ignoring case. If none matches, the result is
// ERROR_DEVICE_NOT_CONNECTED. A failure to list takes precedence over the result of the open.
DWORD LibusbBackend::Open(const std::u16string& interfaceName,
                          std::shared_ptr<UsbPrinterLink>& link) {
    DWORD opened = ERROR_DEVICE_NOT_CONNECTED;
    const DWORD listed = ForEachPrinter([&](libusb_device* device, const FoundPrinter& printer) {
        if (_wcsicmp(printer.name.name.c_str(), interfaceName.c_str()) != 0) {
            return false;
        }
        opened = OpenLink(device, printer.setting, link);
        return true;
    });
    return listed != ERROR_SUCCESS ? listed : opened;
}

}  // namespace platform::usb
