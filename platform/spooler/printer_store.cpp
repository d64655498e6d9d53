#include "spooler/printer_store.h"

#include <cstddef>

#include <platform_extensions.h>
#include <windows.h>

namespace platform::spooler {
namespace {

constexpr char16_t kPrintersKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\";
constexpr char16_t kDriversKey[] =
    u"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows x64\\Drivers\\Version-3\\";
constexpr char16_t kPrinterDataKey[] = u"\\PrinterDriverData";
constexpr size_t kMaxPrinterName = 220;
constexpr char16_t kDevmodeValue[] = u"Default DevMode";

std::u16string PrinterKeyPath(std::u16string_view name) {
    return kPrintersKey + std::u16string(name);
}

std::u16string StringOr(HKEY key, const char16_t* name) {
    return ReadRegString(key, name).value_or(u"");
}

DWORD DwordOr(HKEY key, const char16_t* name, DWORD fallback) {
    return ReadRegDword(key, name).value_or(fallback);
}

// The stored DEVMODE's dmSize + dmDriverExtra bytes; none when the value is shorter than its
// header or than the sizes it states (a damaged value).
std::vector<BYTE> WholeDevmode(std::vector<BYTE> stored) {
    constexpr size_t kHeader = offsetof(DEVMODEW, dmDriverExtra) + sizeof(WORD);
    if (stored.size() < kHeader)
        return {};
    const auto* devmode = reinterpret_cast<const DEVMODEW*>(stored.data());
    const size_t stated = size_t{devmode->dmSize} + devmode->dmDriverExtra;
    if (devmode->dmSize < kHeader || stated > stored.size())
        return {};
    stored.resize(stated);
    return stored;
}

LSTATUS WritePrinterValues(HKEY key, const PrinterRecord& p) {
    const std::pair<const char16_t*, const std::u16string*> strings[] = {
        {u"Printer Driver", &p.driverName}, {u"Port", &p.portName},
        {u"Share Name", &p.shareName},      {u"Description", &p.comment},
        {u"Location", &p.location},         {u"Print Processor", &p.printProcessor},
        {u"Datatype", &p.datatype},         {u"Parameters", &p.parameters}};
    const std::pair<const char16_t*, DWORD> dwords[] = {{u"Attributes", p.attributes},
                                                        {u"Priority", p.priority},
                                                        {u"Default Priority", p.defaultPriority},
                                                        {u"StartTime", p.startTime},
                                                        {u"UntilTime", p.untilTime},
                                                        {u"Status", p.status},
                                                        {u"Owner", p.ownerUid}};
    for (const auto& [name, value] : strings) {
        if (LSTATUS status = WriteRegString(key, name, *value); status != ERROR_SUCCESS)
            return status;
    }
    for (const auto& [name, value] : dwords) {
        if (LSTATUS status = WriteRegDword(key, name, value); status != ERROR_SUCCESS)
            return status;
    }
    if (p.devmode.empty())
        return ERROR_SUCCESS;
    return WriteRegBinary(key, kDevmodeValue, p.devmode.data(),
                          static_cast<DWORD>(p.devmode.size()));
}

// The name goes last: a record without it is incomplete and not a printer.
LSTATUS WritePrinter(HKEY key, const PrinterRecord& p) {
    LSTATUS status = WritePrinterValues(key, p);
    if (status == ERROR_SUCCESS && !RegKey::Create(key, kPrinterDataKey + 1)) {
        status = ERROR_CANTWRITE;
    }
    return status == ERROR_SUCCESS ? WriteRegString(key, u"Name", p.name) : status;
}

}  // namespace

bool IsValidPrinterName(std::u16string_view name) {
    return !name.empty() && name.size() <= kMaxPrinterName &&
           name.find_first_of(u"\\,") == std::u16string_view::npos;
}

std::optional<PrinterRecord> LoadPrinter(std::u16string_view name) {
    if (!IsValidPrinterName(name))
        return Fail(ERROR_INVALID_PRINTER_NAME, std::nullopt);
    const RegKey key = RegKey::Open(HKEY_LOCAL_MACHINE, PrinterKeyPath(name));
    if (!key) {
        const DWORD error = GetLastError();
        return Fail(error == ERROR_FILE_NOT_FOUND ? ERROR_INVALID_PRINTER_NAME : error,
                    std::nullopt);
    }
    PrinterRecord p;
    p.name = StringOr(key.get(), u"Name");
    p.driverName = StringOr(key.get(), u"Printer Driver");
    if (p.name.empty())
        return Fail(ERROR_INVALID_PRINTER_NAME, std::nullopt);  // a half-written record
    p.portName = StringOr(key.get(), u"Port");
    p.shareName = StringOr(key.get(), u"Share Name");
    p.comment = StringOr(key.get(), u"Description");
    p.location = StringOr(key.get(), u"Location");
    p.printProcessor = StringOr(key.get(), u"Print Processor");
    p.datatype = StringOr(key.get(), u"Datatype");
    p.parameters = StringOr(key.get(), u"Parameters");
    p.attributes = DwordOr(key.get(), u"Attributes", 0);
    p.priority = DwordOr(key.get(), u"Priority", 1);
    p.defaultPriority = DwordOr(key.get(), u"Default Priority", 0);
    p.startTime = DwordOr(key.get(), u"StartTime", 0);
    p.untilTime = DwordOr(key.get(), u"UntilTime", 0);
    p.status = DwordOr(key.get(), u"Status", 0);
    p.ownerUid = DwordOr(key.get(), u"Owner", 0);
    p.devmode = WholeDevmode(ReadRegBinary(key.get(), kDevmodeValue).value_or(std::vector<BYTE>{}));
    return p;
}

DWORD CreatePrinterRecord(const PrinterRecord& printer) {
    if (!IsValidPrinterName(printer.name))
        return ERROR_INVALID_PRINTER_NAME;
    if (LoadPrinter(printer.name))
        return ERROR_PRINTER_ALREADY_EXISTS;
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, PrinterKeyPath(printer.name).c_str(), 0,
                                     nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS)
        return status;
    const RegKey printerKey(key);
    return static_cast<DWORD>(WritePrinter(printerKey.get(), printer));
}

DWORD SavePrinterDevmode(std::u16string_view name, const std::vector<BYTE>& devmode) {
    const RegKey key = RegKey::Open(HKEY_LOCAL_MACHINE, PrinterKeyPath(name), KEY_ALL_ACCESS);
    if (!key)
        return ERROR_INVALID_PRINTER_NAME;
    return static_cast<DWORD>(WriteRegBinary(key.get(), kDevmodeValue, devmode.data(),
                                             static_cast<DWORD>(devmode.size())));
}

DWORD ChangePrinterStatus(std::u16string_view name, DWORD set, DWORD clear) {
    const RegKey key = RegKey::Open(HKEY_LOCAL_MACHINE, PrinterKeyPath(name), KEY_ALL_ACCESS);
    if (!key)
        return ERROR_INVALID_PRINTER_NAME;
    const DWORD status = DwordOr(key.get(), u"Status", 0);
    return static_cast<DWORD>(WriteRegDword(key.get(), u"Status", (status | set) & ~clear));
}

DWORD DeletePrinterRecord(std::u16string_view name) {
    if (!IsValidPrinterName(name))
        return ERROR_INVALID_PRINTER_NAME;
    return static_cast<DWORD>(RegDeleteTreeW(HKEY_LOCAL_MACHINE, PrinterKeyPath(name).c_str()));
}

RegKey OpenPrinterDataKey(std::u16string_view printerName, bool forWriting) {
    return RegKey::Open(HKEY_LOCAL_MACHINE, PrinterKeyPath(printerName) + kPrinterDataKey,
                        forWriting ? KEY_ALL_ACCESS : KEY_READ);
}

std::vector<std::u16string> PrinterNames() {
    std::vector<std::u16string> names;
    const RegKey printers = RegKey::Open(HKEY_LOCAL_MACHINE, kPrintersKey);
    WCHAR name[kMaxPrinterName + 1];
    for (DWORD index = 0; printers; ++index) {
        DWORD chars = std::size(name);
        const LSTATUS status =
            RegEnumKeyExW(printers.get(), index, name, &chars, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        if (status == ERROR_SUCCESS)
            names.emplace_back(name, chars);
    }
    return names;
}

std::vector<std::u16string> PrintersUsingDriver(std::u16string_view driverName) {
    std::vector<std::u16string> names;
    for (const std::u16string& name : PrinterNames()) {
        const auto printer = LoadPrinter(name);
        if (printer &&
            _wcsicmp(printer->driverName.c_str(), std::u16string(driverName).c_str()) == 0) {
            names.push_back(printer->name);
        }
    }
    return names;
}

std::optional<DriverRecord> LoadDriver(std::u16string_view name) {
    if (name.empty())
        return std::nullopt;
    const RegKey key = RegKey::Open(HKEY_LOCAL_MACHINE, kDriversKey + std::u16string(name));
    if (!key)
        return std::nullopt;
    DriverRecord driver;
    driver.name = StringOr(key.get(), u"Name");
    driver.driverFile = StringOr(key.get(), u"Driver");
    driver.dataFile = StringOr(key.get(), u"Data File");
    driver.configFile = StringOr(key.get(), u"Configuration File");
    driver.monitorName = StringOr(key.get(), u"Monitor");
    if (driver.name.empty())
        return std::nullopt;
    return driver;
}

DWORD SaveDriver(const DriverRecord& driver) {
    if (driver.name.empty() || driver.name.find(u'\\') != std::u16string::npos) {
        return ERROR_INVALID_PARAMETER;
    }
    const RegKey key = RegKey::Create(HKEY_LOCAL_MACHINE, kDriversKey + driver.name);
    if (!key)
        return ERROR_CANTWRITE;
    const std::pair<const char16_t*, const std::u16string*> values[] = {
        {u"Driver", &driver.driverFile},
        {u"Data File", &driver.dataFile},
        {u"Configuration File", &driver.configFile},
        {u"Monitor", &driver.monitorName},
        {u"Name", &driver.name}};  // written last: a record without it is incomplete
    for (const auto& [name, value] : values) {
        if (LSTATUS status = WriteRegString(key.get(), name, *value); status != ERROR_SUCCESS) {
            return status;
        }
    }
    return WriteRegDword(key.get(), u"Version", kDriverVersion);
}

std::u16string DriverBaseDirectory() {
    WCHAR system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    return std::u16string(system) + u"\\spool\\drivers\\x64";
}

std::u16string DriverDirectory() {
    return DriverBaseDirectory() + u"\\3";
}

}  // namespace platform::spooler
