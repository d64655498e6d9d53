// The simulated card printer as the layer's scripted USB and parallel devices reach it. The
// attachment outlives the printer: once the printer detaches, every call fails.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <platform_test_controls.h>

namespace testing_support {

class SimulatedCardPrinter;

class DeviceAttachment {
public:
    explicit DeviceAttachment(SimulatedCardPrinter* printer) : printer_(printer) {}
    // Waits for calls in progress; later calls fail.
    void Detach();

    bool Write(std::string_view bytes);
    std::string Read(size_t size);
    std::optional<uint8_t> UsbPortStatus();
    std::optional<uint8_t> ParallelLines();

private:
    std::mutex mutex_;
    SimulatedCardPrinter* printer_;
};

std::shared_ptr<platform::usb::ScriptedUsbPrinter> UsbSideOf(
    std::shared_ptr<DeviceAttachment> attachment);
std::shared_ptr<platform::parallel::ScriptedParallelPrinter> ParallelSideOf(
    std::shared_ptr<DeviceAttachment> attachment);

}  // namespace testing_support
