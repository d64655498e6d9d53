#include "gdi_application/printer_dc.h"

#include <platform_extensions.h>
#include <winspool.h>

#include "gdi_application/devmode_copy.h"
#include "gdi_application/driver_errors.h"

namespace platform::gdi {
namespace {

struct DriverFiles {
    std::u16string name;
    std::u16string graphicsLibrary;
    std::u16string userInterfaceLibrary;
};

// Runs a spooler query twice: once for the size, once into a buffer of that size.
template <typename Query>
std::vector<BYTE> QueryInfo(Query query) {
    DWORD needed = 0;
    query(nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed);
    if (needed == 0 || !query(buffer.data(), needed, &needed))
        return {};
    return buffer;
}

std::optional<DriverFiles> ReadDriverFiles(HANDLE printer) {
    const auto buffer = QueryInfo([&](LPBYTE data, DWORD size, LPDWORD needed) {
        return GetPrinterDriverW(printer, nullptr, 2, data, size, needed);
    });
    if (buffer.empty())
        return std::nullopt;
    const auto* info = reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data());
    return DriverFiles{info->pName, info->pDriverPath, info->pConfigFile};
}

// The printer's own DEVMODE, for a DC made without one; empty when it has none.
std::vector<BYTE> StoredDevmode(HANDLE printer) {
    const auto buffer = QueryInfo([&](LPBYTE data, DWORD size, LPDWORD needed) {
        return GetPrinterW(printer, 2, data, size, needed);
    });
    if (buffer.empty())
        return {};
    const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
    return CopyDevmode(info->pDevMode).value_or(std::vector<BYTE>{});
}

std::shared_ptr<PrinterDevice> OpenDevice(LPCWSTR printerName, bool informationOnly) {
    auto device = std::make_shared<PrinterDevice>();
    device->printerName = printerName;
    device->informationOnly = informationOnly;
    HANDLE printer = nullptr;
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
    if (!OpenPrinterW(device->printerName.data(), &printer, &defaults))
        return nullptr;
    device->printer.reset(printer);
    const auto files = ReadDriverFiles(printer);
    if (!files)
        return nullptr;
    device->driverName = files->name;
    device->events = DocumentEvents::Load(files->userInterfaceLibrary, printer);
    device->driver = GraphicsDriver::Load(files->graphicsLibrary);
    return device->driver ? device : nullptr;
}

// A DEVMODE that the driver handed back from a *PRE event replaces the one asked for.
void TakeReplacement(std::vector<BYTE>& devmode, const DEVMODEW* replacement) {
    if (auto copy = CopyDevmode(replacement); copy && !copy->empty())
        devmode = std::move(*copy);
}

bool EnableDevice(PrinterDevice& device, std::vector<BYTE> devmode) {
    auto* record = devmode.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(devmode.data());
    auto pdev = EnablePdev(*device.driver, record, device.printerName, device.Printer(),
                           !device.informationOnly);
    if (!pdev)
        return false;
    device.pdev = std::move(*pdev);
    device.devmode = std::move(devmode);
    return true;
}

// A document goes on on a new PDEV: DrvStartDoc with the document's name and job.
bool ContinueDocument(PrinterDevice& device) {
    DocumentState& document = device.document;
    if (document.phase == DocumentPhase::None || !device.pdev.surface)
        return true;
    std::optional<std::u16string> name = document.name;
    SetLastError(ERROR_SUCCESS);
    if (device.driver->CallOr<PFN_DrvStartDoc>(INDEX_DrvStartDoc, TRUE,
                                               &device.pdev.surface->object,
                                               name ? name->data() : nullptr, document.jobId)) {
        return true;
    }
    KeepDriverErrorOr(ERROR_GEN_FAILURE);
    return false;
}

// The system's order: the new PDEV, DrvResetPDEV(old, new), the old surface disabled, the new
// one enabled, the old PDEV disabled, and inside a document DrvStartDoc on the new one. A
// refused reset or a new surface that cannot be made leaves the old PDEV.
bool ReplacePdev(PrinterDevice& device, std::vector<BYTE> devmode) {
    auto* record = devmode.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(devmode.data());
    auto replacement =
        EnablePdev(*device.driver, record, device.printerName, device.Printer(), false);
    if (!replacement)
        return false;
    const GraphicsDriver& driver = *device.driver;
    const auto resetPdev = driver.Find<PFN_DrvResetPDEV>(INDEX_DrvResetPDEV);
    if (resetPdev && !resetPdev(device.pdev.handle, replacement->handle)) {
        DisablePdev(driver, *replacement);
        return Fail(ERROR_GEN_FAILURE, false);
    }
    DisablePdevSurface(driver, device.pdev);
    if (!device.informationOnly && !EnablePdevSurface(driver, *replacement)) {
        DisablePdev(driver, *replacement);
        EnablePdevSurface(driver, device.pdev);
        return Fail(ERROR_GEN_FAILURE, false);
    }
    std::swap(device.pdev, *replacement);
    device.devmode = std::move(devmode);
    DisablePdev(driver, *replacement);
    return ContinueDocument(device);
}

// The *POST events hand back the DEVMODE of the *PRE event; the caller's error outlives them.
void SendPostEvent(const PrinterDevice& device, HDC hdc, int event, PDEVMODEW replacement) {
    const DWORD error = GetLastError();
    device.SendEvent(hdc, event, sizeof(replacement), &replacement);
    SetLastError(error);
}

}  // namespace

HDC CreatePrinterDc(LPCWSTR printerName, const DEVMODEW* devmode, bool informationOnly) {
    auto requested = CopyDevmode(devmode);
    if (!requested)
        return nullptr;
    auto device = OpenDevice(printerName, informationOnly);
    if (!device)
        return nullptr;
    if (requested->empty())
        *requested = StoredDevmode(device->Printer());
    auto* asked = requested->empty() ? nullptr : reinterpret_cast<DEVMODEW*>(requested->data());
    DOCEVENT_CREATEDCPRE pre{device->driverName.data(), device->printerName.data(), asked,
                             informationOnly};
    PDEVMODEW replacement = nullptr;
    SetLastError(ERROR_SUCCESS);
    if (device->SendEvent(nullptr, DOCUMENTEVENT_CREATEDCPRE, sizeof(pre), &pre,
                          sizeof(replacement), &replacement) == DOCUMENTEVENT_FAILURE) {
        KeepDriverErrorOr(ERROR_CANCELLED);
        return nullptr;
    }
    TakeReplacement(*requested, replacement);
    HDC hdc = nullptr;
    if (EnableDevice(*device, std::move(*requested)))
        hdc = AddDc(std::make_shared<DeviceContext>(device));
    SendPostEvent(*device, hdc, DOCUMENTEVENT_CREATEDCPOST, replacement);
    return hdc;
}

BOOL ResetPrinterDc(DeviceContext& dc, const DEVMODEW* devmode) {
    PrinterDevice& device = *dc.printer;
    auto requested = CopyDevmode(devmode);
    if (!requested || requested->empty() || device.document.phase == DocumentPhase::InPage)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    auto* asked = reinterpret_cast<DEVMODEW*>(requested->data());
    PDEVMODEW replacement = nullptr;
    SetLastError(ERROR_SUCCESS);
    if (device.SendEvent(dc.handle, DOCUMENTEVENT_RESETDCPRE, sizeof(asked), &asked,
                         sizeof(replacement), &replacement) == DOCUMENTEVENT_FAILURE) {
        KeepDriverErrorOr(ERROR_CANCELLED);
        return FALSE;
    }
    TakeReplacement(*requested, replacement);
    const bool reset = ReplacePdev(device, std::move(*requested));
    SendPostEvent(device, dc.handle, DOCUMENTEVENT_RESETDCPOST, replacement);
    return reset;
}

void AnnouncePrinterDcDeletion(const DeviceContext& dc) {
    dc.printer->SendEvent(dc.handle, DOCUMENTEVENT_DELETEDC);
}

}  // namespace platform::gdi
