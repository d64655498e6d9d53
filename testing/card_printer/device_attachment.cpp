#include "device_attachment.h"

#include "card_printer_status.h"
#include "simulated_card_printer.h"

namespace testing_support {
namespace {

class UsbSide : public platform::usb::ScriptedUsbPrinter {
public:
    explicit UsbSide(std::shared_ptr<DeviceAttachment> attachment)
        : attachment_(std::move(attachment)) {}
    bool Write(std::string_view bytes) override { return attachment_->Write(bytes); }
    std::string Read(size_t size) override { return attachment_->Read(size); }
    std::optional<uint8_t> PortStatus() override { return attachment_->UsbPortStatus(); }
    // The card printers take no vendor requests: each one stalls.
    std::optional<std::string> VendorRequest(uint8_t, uint16_t, size_t) override {
        return std::nullopt;
    }

private:
    std::shared_ptr<DeviceAttachment> attachment_;
};

class ParallelSide : public platform::parallel::ScriptedParallelPrinter {
public:
    explicit ParallelSide(std::shared_ptr<DeviceAttachment> attachment)
        : attachment_(std::move(attachment)) {}
    bool Write(std::string_view bytes) override { return attachment_->Write(bytes); }
    std::string Read(size_t size) override { return attachment_->Read(size); }
    std::optional<uint8_t> LineStatus() override { return attachment_->ParallelLines(); }

private:
    std::shared_ptr<DeviceAttachment> attachment_;
};

}  // namespace

void DeviceAttachment::Detach() {
    std::lock_guard lock(mutex_);
    printer_ = nullptr;
}

bool DeviceAttachment::Write(std::string_view bytes) {
    std::lock_guard lock(mutex_);
    return printer_ != nullptr && printer_->TakeDeviceBytes(bytes);
}

std::string DeviceAttachment::Read(size_t size) {
    std::lock_guard lock(mutex_);
    return printer_ != nullptr ? printer_->GiveDeviceReply(size) : std::string();
}

std::optional<uint8_t> DeviceAttachment::UsbPortStatus() {
    std::lock_guard lock(mutex_);
    return printer_ != nullptr ? std::optional(testing_support::UsbPortStatus(printer_->Status()))
                               : std::nullopt;
}

std::optional<uint8_t> DeviceAttachment::ParallelLines() {
    std::lock_guard lock(mutex_);
    return printer_ != nullptr ? std::optional(testing_support::ParallelLines(printer_->Status()))
                               : std::nullopt;
}

std::shared_ptr<platform::usb::ScriptedUsbPrinter> UsbSideOf(
    std::shared_ptr<DeviceAttachment> attachment) {
    return std::make_shared<UsbSide>(std::move(attachment));
}

std::shared_ptr<platform::parallel::ScriptedParallelPrinter> ParallelSideOf(
    std::shared_ptr<DeviceAttachment> attachment) {
    return std::make_shared<ParallelSide>(std::move(attachment));
}

}  // namespace testing_support
