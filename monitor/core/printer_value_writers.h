// The printer data that the monitors publish: DWORD values by their shared ids and the firmware
// version text.
#pragma once

#include <windows.h>

#include "port_instance.h"

namespace monitor {

// Printer-data value ids shared with the driver.
enum PrinterValueId : DWORD {
    kPrintheadPosition = 0,
    kModel = 1,
    kCleanRequired = 2,
    kColourLength = 3,
    kResinLength = 4,
    kOverlayLength = 5,
    kDebug = 7,
    kPausing = 8,
    kPollingDisable = 9,
    kCount05 = 10,
    kDensity = 11,
    kDisableFirmwareCheck = 14,
    kFilmManufacturer = 15,
};

// The value's name, or null for an id the monitor does not write.
LPCWSTR PrinterValueName(DWORD id);

// Writes the DWORD printer data of the port's printer when it is missing or different.
void WritePrinterValue(const PortInstance& port, DWORD id, DWORD value);
// Writes "ES_FWVersion" (REG_SZ with its terminator) unless it already holds the text.
void WriteFirmwareVersion(const PortInstance& port, LPCWSTR version);

// The port's printer opened with all access, or null.
HANDLE OpenPortPrinter(const PortInstance& port);

}  // namespace monitor
