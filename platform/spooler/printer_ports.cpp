#include "spooler/printer_ports.h"

#include <pthread.h>

#include <map>
#include <mutex>
#include <vector>

#include <platform_extensions.h>
#include <windows.h>

#include "spooler/folded_less.h"

namespace platform::spooler {
namespace {

// One printer's port; its mutex is held while the port is being opened, which may take a
// monitor's connect time-out, so that other printers are not held up.
struct PortSlot {
    std::mutex mutex;
    std::shared_ptr<MonitorPort> port;
};

struct OpenPorts {
    std::mutex mutex;
    std::map<std::u16string, std::shared_ptr<PortSlot>, FoldedLess> byPrinter;
};

// A child made by fork has none of the monitors' threads behind its parent's ports: it forgets
// them without closing them, and opens its own.
void RegisterForkHandler();

OpenPorts& Ports() {
    static OpenPorts* ports = [] {
        RegisterForkHandler();
        return new OpenPorts;
    }();
    return *ports;
}

void RegisterForkHandler() {
    pthread_atfork([] { Ports().mutex.lock(); }, [] { Ports().mutex.unlock(); },
                   [] {
                       for (auto& [name, slot] : Ports().byPrinter)
                           new std::shared_ptr<PortSlot>(std::move(slot));  // never closed
                       Ports().byPrinter.clear();
                       Ports().mutex.unlock();
                   });
}

std::shared_ptr<PortSlot> SlotOf(const std::u16string& printerName) {
    std::lock_guard lock(Ports().mutex);
    auto& slot = Ports().byPrinter[printerName];
    if (!slot)
        slot = std::make_shared<PortSlot>();
    return slot;
}

// The port through the language monitor that the printer's driver names, if any.
std::shared_ptr<MonitorPort> OpenPort(const PrinterRecord& printer) {
    const auto driver = LoadDriver(printer.driverName);
    const LanguageMonitor* languageMonitor = nullptr;
    if (driver && !driver->monitorName.empty()) {
        languageMonitor = LoadLanguageMonitor(driver->monitorName);
        if (languageMonitor == nullptr)
            return nullptr;
    }
    return OpenMonitorPort(printer.portName, printer.name, languageMonitor);
}

}  // namespace

std::shared_ptr<MonitorPort> PrinterPort(const PrinterRecord& printer) {
    const std::shared_ptr<PortSlot> slot = SlotOf(printer.name);
    std::lock_guard lock(slot->mutex);
    if (!slot->port)
        slot->port = OpenPort(printer);
    return slot->port;
}

std::shared_ptr<MonitorPort> LanguageMonitorPort(const std::u16string& printerName) {
    const auto printer = LoadPrinter(printerName);
    const auto driver = printer ? LoadDriver(printer->driverName) : std::nullopt;
    if (!driver || driver->monitorName.empty())
        return nullptr;
    return PrinterPort(*printer);
}

void ClosePrinterPort(const std::u16string& printerName) {
    std::shared_ptr<PortSlot> slot;
    {
        std::lock_guard lock(Ports().mutex);
        const auto found = Ports().byPrinter.find(printerName);
        if (found == Ports().byPrinter.end())
            return;
        slot = std::move(found->second);
        Ports().byPrinter.erase(found);
    }
    std::shared_ptr<MonitorPort> port;
    std::lock_guard lock(slot->mutex);
    port = std::move(slot->port);
}

void OpenEveryPrinterPort() {
    for (const std::u16string& name : PrinterNames()) {
        if (const auto printer = LoadPrinter(name))
            PrinterPort(*printer);
    }
}

void CloseEveryPrinterPort() {
    std::vector<std::shared_ptr<PortSlot>> slots;
    {
        std::lock_guard lock(Ports().mutex);
        for (auto& [name, slot] : Ports().byPrinter)
            slots.push_back(std::move(slot));
        Ports().byPrinter.clear();
    }
    for (const auto& slot : slots) {
        std::lock_guard lock(slot->mutex);
        slot->port.reset();
    }
}

}  // namespace platform::spooler
