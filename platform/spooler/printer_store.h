// The spooler's printers and drivers, kept in the registry where the system keeps them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "registry/registry_values.h"

namespace platform::spooler {

inline constexpr char16_t kEnvironment[] = u"Windows x64";
inline constexpr DWORD kDriverVersion = 3;

struct PrinterRecord {
    std::u16string name;
    std::u16string driverName;
    std::u16string portName;
    std::u16string shareName;
    std::u16string comment;
    std::u16string location;
    std::u16string printProcessor;
    std::u16string datatype;
    std::u16string parameters;
    DWORD attributes = 0;
    DWORD priority = 1;
    DWORD defaultPriority = 0;
    DWORD startTime = 0;
    DWORD untilTime = 0;
    DWORD status = 0;
    DWORD ownerUid = 0;         // the user who installed the printer
    std::vector<BYTE> devmode;  // the default DEVMODE; a damaged stored one reads as none
};

struct DriverRecord {
    std::u16string name;
    std::u16string driverFile;  // file names in the driver directory
    std::u16string dataFile;
    std::u16string configFile;
    std::u16string monitorName;  // the language monitor between the spooler and the port; or none
};

// Printer names become registry key names: no backslash, no comma, at most 220 characters.
bool IsValidPrinterName(std::u16string_view name);

// The printer; nothing with the last error ERROR_INVALID_PRINTER_NAME when there is none, or
// the registry's error when it cannot be read.
std::optional<PrinterRecord> LoadPrinter(std::u16string_view name);
DWORD CreatePrinterRecord(const PrinterRecord& printer);
// Replaces the printer's default DEVMODE.
DWORD SavePrinterDevmode(std::u16string_view name, const std::vector<BYTE>& devmode);
// Sets and clears PRINTER_STATUS_* bits of the printer's status.
DWORD ChangePrinterStatus(std::u16string_view name, DWORD set, DWORD clear);
DWORD DeletePrinterRecord(std::u16string_view name);
RegKey OpenPrinterDataKey(std::u16string_view printerName, bool forWriting);

// The names of the printers (keys that are not whole printers included).
std::vector<std::u16string> PrinterNames();
// The names of the printers whose driver is `driverName`.
std::vector<std::u16string> PrintersUsingDriver(std::u16string_view driverName);

std::optional<DriverRecord> LoadDriver(std::u16string_view name);
DWORD SaveDriver(const DriverRecord& driver);

// "C:\Windows\system32\spool\drivers\x64", for the environment's drivers of every version.
std::u16string DriverBaseDirectory();
// "C:\Windows\system32\spool\drivers\x64\3", for the drivers of version 3.
std::u16string DriverDirectory();

}  // namespace platform::spooler
