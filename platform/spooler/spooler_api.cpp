#include <platform_extensions.h>
#include <windows.h>
#include <winspool.h>

#include "service/service_link.h"
#include "spooler/added_job_files.h"
#include "spooler/default_devmode.h"
#include "spooler/despooler.h"
#include "spooler/driver_events.h"
#include "spooler/engine_activity.h"
#include "spooler/info_buffer.h"
#include "spooler/job_lifecycle.h"
#include "spooler/job_queue.h"
#include "spooler/language_monitors.h"
#include "spooler/printer_access.h"
#include "spooler/printer_handles.h"
#include "spooler/printer_ports.h"
#include "spooler/printer_store.h"
#include "spooler/spool_files.h"
#include "spooler/spooler_requests.h"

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

// A module's name in the driver directory: nothing that leads out of it.
bool IsPlainFileName(std::u16string_view name) {
    return !name.empty() && name != u"." && name != u".." &&
           name.find_first_of(u"\\/:") == std::u16string_view::npos;
}

// A DEVMODE's bytes as given: its public and private parts.
std::span<const BYTE> DevmodeBytes(const DEVMODEW* devmode) {
    if (devmode == nullptr)
        return {};
    return {reinterpret_cast<const BYTE*>(devmode),
            static_cast<size_t>(devmode->dmSize) + devmode->dmDriverExtra};
}

std::vector<BYTE> Copy(std::span<const BYTE> bytes) {
    return {bytes.begin(), bytes.end()};
}

std::optional<PrinterRecord> PrinterOf(Session& session, HANDLE handle) {
    const auto open = FindOpenPrinter(session, handle);
    return open ? LoadPrinter(open->printerName) : std::nullopt;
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

bool IsLocalEnvironment(LPCWSTR environment) {
    return environment == nullptr || *environment == 0 || WideView(environment) == kEnvironment;
}

// Adding drivers and printers is the server's administration, as on the system: a driver names
// the modules that the service loads, a printer the port (a file, for one) it writes.
BOOL ServeAddPrinterDriver(Session& session, MessageReader& in, MessageWriter&) {
    DriverRecord driver;
    driver.name = in.Text();
    driver.driverFile = in.Text();
    driver.dataFile = in.Text();
    driver.configFile = in.Text();
    driver.monitorName = in.Text();
    if (!AdministersServer(session.Who()))
        return Fail(ERROR_ACCESS_DENIED);
    for (const std::u16string* file : {&driver.driverFile, &driver.dataFile, &driver.configFile}) {
        if (!IsPlainFileName(*file))
            return Fail(ERROR_INVALID_PARAMETER);
    }
    if (!driver.monitorName.empty() && LoadLanguageMonitor(driver.monitorName) == nullptr)
        return FALSE;
    const bool replaces = LoadDriver(driver.name).has_value();
    if (const DWORD status = SaveDriver(driver); status != ERROR_SUCCESS)
        return Fail(status);
    if (replaces)
        QueueDriverUpgrade(driver.name);
    return TRUE;
}

// A monitor's module runs in the engine: adding one is the server's administration.
BOOL ServeAddMonitor(Session& session, MessageReader& in, MessageWriter&) {
    const std::u16string name = in.Text();
    const std::u16string moduleFile = in.Text();
    if (!AdministersServer(session.Who()))
        return Fail(ERROR_ACCESS_DENIED);
    if (!IsPlainFileName(moduleFile))
        return Fail(ERROR_INVALID_PARAMETER);
    return Result(InstallLanguageMonitor(name, moduleFile));
}

BOOL ServeAddPrinter(Session& session, MessageReader& in, MessageWriter& out) {
    PrinterRecord printer;
    for (std::u16string* field :
         {&printer.name, &printer.driverName, &printer.portName, &printer.shareName,
          &printer.comment, &printer.location, &printer.printProcessor, &printer.datatype,
          &printer.parameters}) {
        *field = in.Text();
    }
    for (DWORD* field : {&printer.attributes, &printer.priority, &printer.defaultPriority,
                         &printer.startTime, &printer.untilTime}) {
        *field = in.Number();
    }
    printer.devmode = Copy(in.Block());
    if (!AdministersServer(session.Who()))
        return Fail(ERROR_ACCESS_DENIED);
    if (!LoadDriver(printer.driverName))
        return Fail(ERROR_UNKNOWN_PRINTER_DRIVER);
    printer.ownerUid = session.Who().uid;
    if (const DWORD status = CreatePrinterRecord(printer); status != ERROR_SUCCESS)
        return Fail(status);
    if (printer.devmode.empty())
        StoreDriverDefaultDevmode(printer.name);
    QueuePrinterInitialize(printer.name);
    if (service::HostsEngine())
        PrinterPort(printer);  // the service keeps every printer's port open
    auto open = std::make_shared<OpenPrinter>();
    open->printerName = printer.name;
    open->access = PRINTER_ALL_ACCESS;
    out.Put(AddPrinterHandle(session, std::move(open)));
    return TRUE;
}

BOOL ServeDeletePrinter(Session& session, MessageReader& in, MessageWriter&) {
    const auto open = FindPrinterWith(session, in.Handle(), PRINTER_ACCESS_ADMINISTER);
    if (!open)
        return FALSE;
    const std::vector<JobRecord> jobs = LoadJobs(open->printerName);
    const DWORD status = DeletePrinterRecord(open->printerName);
    if (status != ERROR_SUCCESS)
        return Fail(status);
    ClosePrinterPort(open->printerName);
    for (const JobRecord& job : jobs)
        DiscardJobFiles(job.id);
    NoteEngineChange();
    return TRUE;
}

// The port a name such as ",XcvPort IP_10.0.0.5" opens the configuration channel of.
std::optional<std::u16string> XcvPortName(const WCHAR* printerName) {
    constexpr std::u16string_view kPrefix = u",XcvPort ";
    const std::u16string_view name = WideView(printerName);
    if (name.size() <= kPrefix.size() || _wcsnicmp(name.data(), kPrefix.data(), kPrefix.size()))
        return std::nullopt;
    return std::u16string(name.substr(kPrefix.size()));
}

BOOL ServeOpenPrinter(Session& session, MessageReader& in, MessageWriter& out) {
    const WCHAR* printerName = in.Optional();
    const DWORD requested = in.Number();
    auto open = std::make_shared<OpenPrinter>();
    open->datatype = in.Text();
    open->devmode = Copy(in.Block());
    const auto xcvPort = XcvPortName(printerName);
    if (IsLocalServer(printerName) || xcvPort) {
        const auto access = GrantServerAccess(requested, AdministersServer(session.Who()));
        if (!access)
            return Fail(ERROR_ACCESS_DENIED);
        open->access = *access;
        if (xcvPort && !(open->xcv = OpenXcvPort(*xcvPort, *access)))
            return FALSE;
        out.Put(AddPrinterHandle(session, std::move(open)));
        return TRUE;
    }
    const auto printer = LoadPrinter(WideView(printerName));
    if (!printer)
        return FALSE;
    const auto access =
        GrantPrinterAccess(requested, AdministersPrinter(session.Who(), printer->ownerUid));
    if (!access)
        return Fail(ERROR_ACCESS_DENIED);
    open->printerName = printer->name;
    open->access = *access;
    out.Put(AddPrinterHandle(session, std::move(open)));
    LookAtQueue(printer->name);
    return TRUE;
}

BOOL ServeClosePrinter(Session& session, MessageReader& in, MessageWriter&) {
    const auto open = RemovePrinterHandle(session, in.Handle());
    if (!open)
        return Fail(ERROR_INVALID_HANDLE);
    DropUnfinishedJobs(*open);
    return TRUE;
}

BOOL ServeGetPrinter(Session& session, MessageReader& in, MessageWriter& out) {
    const HANDLE handle = in.Handle();
    const DWORD level = in.Number();
    const InfoTarget target = ReadTarget(in);
    const auto printer = PrinterOf(session, handle);
    if (!printer)
        return FALSE;
    if (level != 2)
        return Fail(ERROR_INVALID_LEVEL);
    const auto jobCount = static_cast<DWORD>(ReviewedJobs(printer->name).size());
    return PackInfo(out, target,
                    [&](InfoBuffer& info) { FillPrinterInfo2(info, *printer, jobCount); });
}

BOOL ServeGetPrinterDriver(Session& session, MessageReader& in, MessageWriter& out) {
    const HANDLE handle = in.Handle();
    const DWORD level = in.Number();
    const InfoTarget target = ReadTarget(in);
    const auto printer = PrinterOf(session, handle);
    if (!printer)
        return FALSE;
    if (level != 1 && level != 2)
        return Fail(ERROR_INVALID_LEVEL);
    const auto driver = LoadDriver(printer->driverName);
    if (!driver)
        return Fail(ERROR_UNKNOWN_PRINTER_DRIVER);
    return PackInfo(out, target, [&](InfoBuffer& info) { FillDriverInfo(info, level, *driver); });
}

const bool registered = service::RegisterRequests({
    {kAddPrinterDriver, ServeAddPrinterDriver},
    {kAddMonitor, ServeAddMonitor},
    {kAddPrinter, ServeAddPrinter},
    {kDeletePrinter, ServeDeletePrinter},
    {kOpenPrinter, ServeOpenPrinter},
    {kClosePrinter, ServeClosePrinter},
    {kGetPrinter, ServeGetPrinter},
    {kGetPrinterDriver, ServeGetPrinterDriver},
});

}  // namespace

// Levels 2 and 3: level 3 adds the driver's language monitor (pMonitorName).
BOOL AddPrinterDriverW(LPWSTR serverName, DWORD level, LPBYTE driverInfo) try {
    if (!IsLocalServer(serverName))
        return Fail(ERROR_INVALID_NAME);
    if (level != 2 && level != 3)
        return Fail(ERROR_INVALID_LEVEL);
    const auto* info = reinterpret_cast<const DRIVER_INFO_2W*>(driverInfo);
    if (info == nullptr || info->pName == nullptr || info->pDriverPath == nullptr ||
        info->pDataFile == nullptr || info->pConfigFile == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    if (!IsLocalEnvironment(info->pEnvironment))
        return Fail(ERROR_INVALID_ENVIRONMENT);
    const LPCWSTR monitor =
        level == 3 ? reinterpret_cast<const DRIVER_INFO_3W*>(driverInfo)->pMonitorName : nullptr;
    return Request(kAddPrinterDriver, Message(WideView(info->pName), FileName(info->pDriverPath),
                                              FileName(info->pDataFile),
                                              FileName(info->pConfigFile), WideView(monitor)));
}
EXPORT_GUARD(FALSE)

// Level 2: the monitor's name and its module in the driver directory.
BOOL AddMonitorW(LPWSTR serverName, DWORD level, LPBYTE monitorInfo) try {
    if (!IsLocalServer(serverName))
        return Fail(ERROR_INVALID_NAME);
    if (level != 2)
        return Fail(ERROR_INVALID_LEVEL);
    const auto* info = reinterpret_cast<const MONITOR_INFO_2W*>(monitorInfo);
    if (info == nullptr || info->pName == nullptr || info->pDLLName == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    if (!IsLocalEnvironment(info->pEnvironment))
        return Fail(ERROR_INVALID_ENVIRONMENT);
    return Request(kAddMonitor, Message(WideView(info->pName), WideView(info->pDLLName)));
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
    MessageWriter arguments = Message(
        WideView(info->pPrinterName), WideView(info->pDriverName), WideView(info->pPortName),
        WideView(info->pShareName), WideView(info->pComment), WideView(info->pLocation),
        info->pPrintProcessor ? WideView(info->pPrintProcessor) : u"winprint",
        info->pDatatype ? WideView(info->pDatatype) : u"RAW", WideView(info->pParameters),
        info->Attributes | PRINTER_ATTRIBUTE_LOCAL, info->Priority != 0 ? info->Priority : DWORD{1},
        info->DefaultPriority, info->StartTime, info->UntilTime, DevmodeBytes(info->pDevMode));
    HANDLE handle = nullptr;
    Request(kAddPrinter, std::move(arguments), [&](MessageReader& results) {
        handle = results.Handle();
        return TRUE;
    });
    return handle;
}
EXPORT_GUARD(nullptr)

BOOL DeletePrinter(HANDLE handle) try { return Request(kDeletePrinter, Message(handle)); }
EXPORT_GUARD(FALSE)

BOOL OpenPrinterW(LPWSTR printerName, LPHANDLE handle, LPPRINTER_DEFAULTSW defaults) try {
    if (handle == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    *handle = nullptr;
    const PRINTER_DEFAULTSW none{};
    const PRINTER_DEFAULTSW& given = defaults != nullptr ? *defaults : none;
    return Request(kOpenPrinter,
                   Message(OptionalText{printerName}, given.DesiredAccess,
                           WideView(given.pDatatype), DevmodeBytes(given.pDevMode)),
                   [&](MessageReader& results) {
                       *handle = results.Handle();
                       return TRUE;
                   });
}
EXPORT_GUARD(FALSE)

BOOL ClosePrinter(HANDLE handle) try {
    UnbindAddedJobFiles(handle);
    return Request(kClosePrinter, Message(handle));
}
EXPORT_GUARD(FALSE)

BOOL GetPrinterW(HANDLE handle, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) try {
    return RequestInfo(kGetPrinter, Message(handle, level), buffer, size, needed);
}
EXPORT_GUARD(FALSE)

BOOL GetPrinterDriverW(HANDLE handle, LPWSTR environment, DWORD level, LPBYTE buffer, DWORD size,
                       LPDWORD needed) try {
    if (!IsLocalEnvironment(environment))
        return Fail(ERROR_INVALID_ENVIRONMENT);
    return RequestInfo(kGetPrinterDriver, Message(handle, level), buffer, size, needed);
}
EXPORT_GUARD(FALSE)

BOOL GetPrinterDriverDirectoryW(LPWSTR serverName, LPWSTR environment, DWORD level, LPBYTE buffer,
                                DWORD size, LPDWORD needed) try {
    if (!IsLocalServer(serverName))
        return Fail(ERROR_INVALID_NAME);
    if (level != 1)
        return Fail(ERROR_INVALID_LEVEL);
    if (!IsLocalEnvironment(environment))
        return Fail(ERROR_INVALID_ENVIRONMENT);
    const std::u16string directory = DriverBaseDirectory();
    const DWORD bytes = static_cast<DWORD>((directory.size() + 1) * sizeof(WCHAR));
    if (needed != nullptr)
        *needed = bytes;
    if (buffer == nullptr || size < bytes)
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::copy(directory.begin(), directory.end(), reinterpret_cast<LPWSTR>(buffer));
    reinterpret_cast<LPWSTR>(buffer)[directory.size()] = 0;
    return TRUE;
}
EXPORT_GUARD(FALSE)
