#include <unistd.h>

#include <platform_extensions.h>
#include <windows.h>
#include <winspool.h>

#include "spooler/default_devmode.h"
#include "spooler/despooler.h"
#include "spooler/driver_events.h"
#include "spooler/engine_activity.h"
#include "spooler/info_buffer.h"
#include "spooler/job_queue.h"
#include "spooler/printer_access.h"
#include "spooler/printer_handles.h"
#include "spooler/printer_store.h"
#include "spooler/spool_files.h"

using namespace platform;
using namespace platform::spooler;

namespace {

std::u16string Text(LPCWSTR s) {
    return std::u16string(WideView(s));
}

// The file name part of a path given to AddPrinterDriver.
std::u16string FileName(LPCWSTR path) {
    const std::u16string text = Text(path);
    const auto slash = text.find_last_of(u"\\/");
    return slash == std::u16string::npos ? text : text.substr(slash + 1);
}

std::optional<PrinterRecord> PrinterOf(HANDLE handle) {
    const auto open = FindOpenPrinter(handle);
    if (!open)
        return std::nullopt;
    auto printer = LoadPrinter(open->printerName);
    if (!printer)
        SetLastError(ERROR_INVALID_PRINTER_NAME);
    return printer;
}

// What a closing handle leaves unfinished goes: its document and the jobs it added without
// scheduling them, so that no half-written job is ever printed.
void DropUnfinishedJobs(OpenPrinter& open) {
    std::lock_guard lock(open.mutex);
    if (open.document) {
        close(open.document->fd);
        RemoveJob(open.printerName, open.document->jobId);
        open.document.reset();
    }
    for (const DWORD jobId : open.addedJobs)
        RemoveJob(open.printerName, jobId);
    open.addedJobs.clear();
    NoteEngineChange();
}

void FillPrinterInfo2(InfoBuffer& out, const PrinterRecord& p, DWORD jobCount) {
    auto* info = out.Records<PRINTER_INFO_2W>(1);
    info->pPrinterName = out.String(p.name);
    info->pShareName = out.String(p.shareName);
    info->pPortName = out.String(p.portName);
    info->pDriverName = out.String(p.driverName);
    info->pComment = out.String(p.comment);
    info->pLocation = out.String(p.location);
    info->pDevMode = p.devmode.empty()
                         ? nullptr
                         : static_cast<LPDEVMODEW>(out.Block(p.devmode.data(), p.devmode.size()));
    info->pSepFile = out.String(u"");
    info->pPrintProcessor = out.String(p.printProcessor);
    info->pDatatype = out.String(p.datatype);
    info->pParameters = out.String(p.parameters);
    info->Attributes = p.attributes;
    info->Priority = p.priority;
    info->DefaultPriority = p.defaultPriority;
    info->StartTime = p.startTime;
    info->UntilTime = p.untilTime;
    info->Status = p.status;
    info->cJobs = jobCount;
}

void FillDriverInfo(InfoBuffer& out, DWORD level, const DriverRecord& d) {
    if (level == 1) {
        auto* info = out.Records<DRIVER_INFO_1W>(1);
        info->pName = out.String(d.name);
        return;
    }
    const std::u16string directory = DriverDirectory() + u"\\";
    auto* info = out.Records<DRIVER_INFO_2W>(1);
    info->cVersion = kDriverVersion;
    info->pName = out.String(d.name);
    info->pEnvironment = out.String(kEnvironment);
    info->pDriverPath = out.String(directory + d.driverFile);
    info->pDataFile = out.String(directory + d.dataFile);
    info->pConfigFile = out.String(directory + d.configFile);
}

bool IsLocalServer(LPCWSTR server) {
    return server == nullptr || *server == 0;
}

// The datatype and DEVMODE (dmSize + dmDriverExtra bytes) that the handle's jobs take.
void TakeDefaults(OpenPrinter& open, const PRINTER_DEFAULTSW& defaults) {
    open.datatype = Text(defaults.pDatatype);
    if (defaults.pDevMode != nullptr) {
        const auto* bytes = reinterpret_cast<const BYTE*>(defaults.pDevMode);
        open.devmode.assign(bytes,
                            bytes + defaults.pDevMode->dmSize + defaults.pDevMode->dmDriverExtra);
    }
}

}  // namespace

BOOL AddPrinterDriverW(LPWSTR serverName, DWORD level, LPBYTE driverInfo) try {
    if (!IsLocalServer(serverName))
        return Fail(ERROR_INVALID_NAME);
    if (level != 2)
        return Fail(ERROR_INVALID_LEVEL);
    const auto* info = reinterpret_cast<const DRIVER_INFO_2W*>(driverInfo);
    if (info == nullptr || info->pName == nullptr || info->pDriverPath == nullptr ||
        info->pDataFile == nullptr || info->pConfigFile == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    if (info->pEnvironment != nullptr && *info->pEnvironment != 0 &&
        WideView(info->pEnvironment) != kEnvironment) {
        return Fail(ERROR_INVALID_ENVIRONMENT);
    }
    const bool replaces = LoadDriver(Text(info->pName)).has_value();
    const DWORD status = SaveDriver({Text(info->pName), FileName(info->pDriverPath),
                                     FileName(info->pDataFile), FileName(info->pConfigFile)});
    if (status != ERROR_SUCCESS)
        return Fail(status);
    if (replaces)
        QueueDriverUpgrade(Text(info->pName));
    return TRUE;
}
EXPORT_GUARD(FALSE)

HANDLE AddPrinterW(LPWSTR serverName, DWORD level, LPBYTE printerInfo) try {
    if (!IsLocalServer(serverName))
        return Fail<HANDLE>(ERROR_INVALID_NAME);
    if (level != 2)
        return Fail<HANDLE>(ERROR_INVALID_LEVEL);
    const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(printerInfo);
    if (info == nullptr || info->pPrinterName == nullptr || info->pDriverName == nullptr ||
        info->pPortName == nullptr || *info->pPortName == 0) {
        return Fail<HANDLE>(ERROR_INVALID_PARAMETER);
    }
    if (!LoadDriver(Text(info->pDriverName)))
        return Fail<HANDLE>(ERROR_UNKNOWN_PRINTER_DRIVER);
    PrinterRecord printer;
    printer.name = Text(info->pPrinterName);
    printer.driverName = Text(info->pDriverName);
    printer.portName = Text(info->pPortName);
    printer.shareName = Text(info->pShareName);
    printer.comment = Text(info->pComment);
    printer.location = Text(info->pLocation);
    printer.printProcessor = info->pPrintProcessor ? Text(info->pPrintProcessor) : u"winprint";
    printer.datatype = info->pDatatype ? Text(info->pDatatype) : u"RAW";
    printer.parameters = Text(info->pParameters);
    printer.attributes = info->Attributes | PRINTER_ATTRIBUTE_LOCAL;
    printer.priority = info->Priority != 0 ? info->Priority : 1;
    printer.defaultPriority = info->DefaultPriority;
    printer.startTime = info->StartTime;
    printer.untilTime = info->UntilTime;
    printer.ownerUid = static_cast<DWORD>(getuid());
    if (info->pDevMode != nullptr) {
        const auto* bytes = reinterpret_cast<const BYTE*>(info->pDevMode);
        printer.devmode.assign(bytes,
                               bytes + info->pDevMode->dmSize + info->pDevMode->dmDriverExtra);
    }
    if (const DWORD status = CreatePrinterRecord(printer); status != ERROR_SUCCESS) {
        return Fail<HANDLE>(status);
    }
    if (printer.devmode.empty())
        StoreDriverDefaultDevmode(printer.name);
    QueuePrinterInitialize(printer.name);
    return AddPrinterHandle(printer.name, PRINTER_ALL_ACCESS);
}
EXPORT_GUARD(nullptr)

BOOL DeletePrinter(HANDLE handle) try {
    const auto open = FindPrinterWith(handle, PRINTER_ACCESS_ADMINISTER);
    if (!open)
        return FALSE;
    const std::vector<JobRecord> jobs = LoadJobs(open->printerName);
    const DWORD status = DeletePrinterRecord(open->printerName);
    if (status != ERROR_SUCCESS)
        return Fail(status);
    for (const JobRecord& job : jobs)
        DeleteSpoolFile(job.id);
    NoteEngineChange();
    return TRUE;
}
EXPORT_GUARD(FALSE)

BOOL OpenPrinterW(LPWSTR printerName, LPHANDLE handle, LPPRINTER_DEFAULTSW defaults) try {
    if (handle == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    *handle = nullptr;
    const DWORD requested = defaults != nullptr ? defaults->DesiredAccess : 0;
    if (IsLocalServer(printerName)) {
        const auto access = GrantServerAccess(requested, CallerAdministersServer());
        if (!access)
            return Fail(ERROR_ACCESS_DENIED);
        *handle = AddPrinterHandle(u"", *access);
        return TRUE;
    }
    const auto printer = LoadPrinter(WideView(printerName));
    if (!printer)
        return Fail(ERROR_INVALID_PRINTER_NAME);
    const auto access = GrantPrinterAccess(requested, CallerAdministersPrinter(printer->ownerUid));
    if (!access)
        return Fail(ERROR_ACCESS_DENIED);
    *handle = AddPrinterHandle(printer->name, *access);
    if (defaults != nullptr)
        TakeDefaults(*PrinterHandles().Find(*handle), *defaults);
    LookAtQueue(printer->name);
    return TRUE;
}
EXPORT_GUARD(FALSE)

BOOL ClosePrinter(HANDLE handle) try {
    const auto open = PrinterHandles().Remove(handle);
    if (!open)
        return Fail(ERROR_INVALID_HANDLE);
    DropUnfinishedJobs(*open);
    return TRUE;
}
EXPORT_GUARD(FALSE)

BOOL GetPrinterW(HANDLE handle, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) try {
    const auto printer = PrinterOf(handle);
    if (!printer)
        return FALSE;
    if (level != 2)
        return Fail(ERROR_INVALID_LEVEL);
    const auto jobCount = static_cast<DWORD>(ReviewedJobs(printer->name).size());
    return PackInfo(buffer, size, needed,
                    [&](InfoBuffer& out) { FillPrinterInfo2(out, *printer, jobCount); });
}
EXPORT_GUARD(FALSE)

BOOL GetPrinterDriverW(HANDLE handle, LPWSTR environment, DWORD level, LPBYTE buffer, DWORD size,
                       LPDWORD needed) try {
    const auto printer = PrinterOf(handle);
    if (!printer)
        return FALSE;
    if (level != 1 && level != 2)
        return Fail(ERROR_INVALID_LEVEL);
    if (environment != nullptr && *environment != 0 && WideView(environment) != kEnvironment) {
        return Fail(ERROR_INVALID_ENVIRONMENT);
    }
    const auto driver = LoadDriver(printer->driverName);
    if (!driver)
        return Fail(ERROR_UNKNOWN_PRINTER_DRIVER);
    return PackInfo(buffer, size, needed,
                    [&](InfoBuffer& out) { FillDriverInfo(out, level, *driver); });
}
EXPORT_GUARD(FALSE)

BOOL GetPrinterDriverDirectoryW(LPWSTR serverName, LPWSTR environment, DWORD level, LPBYTE buffer,
                                DWORD size, LPDWORD needed) try {
    if (!IsLocalServer(serverName))
        return Fail(ERROR_INVALID_NAME);
    if (level != 1)
        return Fail(ERROR_INVALID_LEVEL);
    if (environment != nullptr && *environment != 0 && WideView(environment) != kEnvironment)
        return Fail(ERROR_INVALID_ENVIRONMENT);
    return PackInfo(buffer, size, needed,
                    [](InfoBuffer& out) { out.String(DriverBaseDirectory()); });
}
EXPORT_GUARD(FALSE)
