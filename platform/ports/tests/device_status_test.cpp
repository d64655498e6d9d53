// The status requests of the USB and parallel port monitors against the simulated card
// printer: each printer state gives its port status byte on USB and its port information on
// the parallel port.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <platform_test_controls.h>
#include <windows.h>

#include "ports/parallel_port_monitor.h"
#include "ports/usb_port_monitor.h"
#include "simulated_card_printer.h"

namespace {

using testing_support::SimulatedCardPrinter;

// Control codes passed to GetPrinterDataFromPort: the USB monitor's status request and the
// parallel monitor's information query.
constexpr DWORD kGetLptStatus = 0x220030;
constexpr DWORD kParQueryInformation = 0x160004;

HANDLE Open(const MONITOR& table, std::u16string name) {
    HANDLE port = nullptr;
    EXPECT_TRUE(table.pfnOpenPort(name.data(), &port));
    return port;
}

// Asks for exactly one byte through the output buffer, which the entry point types as LPWSTR, and
// checks that one byte came back.
BYTE StatusByte(const MONITOR& table, HANDLE port, DWORD code) {
    BYTE byte = 0;
    DWORD returned = 0;
    EXPECT_TRUE(table.pfnGetPrinterDataFromPort(port, code, nullptr, nullptr, 0,
                                                reinterpret_cast<LPWSTR>(&byte), 1, &returned));
    EXPECT_EQ(returned, 1u);
    return byte;
}

// Each row names a state, how to put the simulated printer into it, and the byte expected on each
// bus; the parallel values follow ParallelInformation, so the error state reads as selected with a
// fault, 0x88.
TEST(DevicePortStatus, EachPrinterStateAnswersItsBytes) {
    const struct {
        const char* state;
        std::function<void(SimulatedCardPrinter&)> set;
        BYTE usbStatus;
        BYTE parallelInformation;
    } cases[] = {
        {"ready", [](SimulatedCardPrinter&) {}, 0x18, 0x80},
        {"busy", [](SimulatedCardPrinter& p) { p.SetBusy(true); }, 0x08, 0xC0},
        {"error", [](SimulatedCardPrinter& p) { p.SetError(5, 2); }, 0x10, 0x88},
        {"paper out", [](SimulatedCardPrinter& p) { p.SetPaperOut(true); }, 0x30, 0x84},
    };
    const MONITOR& usb = platform::ports::UsbPortMonitor().Monitor;
    const MONITOR& parallel = platform::ports::ParallelPortMonitor().Monitor;
    for (const auto& c : cases) {
        // A fresh printer and freshly scripted devices for each case keep one state from leaking
        // into the next, while both buses share the same printer object.
        SimulatedCardPrinter printer;
        c.set(printer);
        platform::usb::UseScriptedUsbDevices({{0x0C8A, 0x880A, "SIM1", printer.UsbInterface()}});
        platform::parallel::UseScriptedParallelPrinters({{1, printer.ParallelInterface()}});
        HANDLE usbPort = Open(usb, u"USB001");
        HANDLE parallelPort = Open(parallel, u"LPT1");

        EXPECT_EQ(StatusByte(usb, usbPort, kGetLptStatus), c.usbStatus) << c.state;
        EXPECT_EQ(StatusByte(parallel, parallelPort, kParQueryInformation), c.parallelInformation)
            << c.state;
        usb.pfnClosePort(usbPort);
        parallel.pfnClosePort(parallelPort);
    }
}

}  // namespace
