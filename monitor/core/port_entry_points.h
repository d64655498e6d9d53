// The language monitor's entry points that the spooler calls between its port thread and the
// port monitor, and the MONITOREX table that InitializePrintMonitor hands out.
#pragma once

#include <windows.h>
#include <winsplp.h>

#include "port_instance.h"

namespace monitor {

// Reads the registry time-outs under `registryPath`; the table, or null with the last error.
LPMONITOREX InitializeMonitor(LPWSTR registryPath);

BOOL WINAPI OpenPortEx(LPWSTR portName, LPWSTR printerName, PHANDLE handle, MONITOR* portMonitor);
BOOL WINAPI StartDocPort(HANDLE handle, LPWSTR printerName, DWORD jobId, DWORD level,
                         LPBYTE docInfo);
BOOL WINAPI WritePort(HANDLE handle, LPBYTE buffer, DWORD size, LPDWORD written);
BOOL WINAPI ReadPort(HANDLE handle, LPBYTE buffer, DWORD size, LPDWORD read);
BOOL WINAPI EndDocPort(HANDLE handle);
BOOL WINAPI ClosePort(HANDLE handle);
BOOL WINAPI GetPrinterDataFromPort(HANDLE handle, DWORD controlId, LPWSTR valueName,
                                   LPWSTR inBuffer, DWORD inSize, LPWSTR outBuffer, DWORD outSize,
                                   LPDWORD returned);

// Sends the monitor's own bytes (status queries, commands) through the port monitor.
BOOL WriteToPrinter(PortInstance& port, const BYTE* bytes, DWORD length);
// True for ports that get no status traffic: "FILE:" and "NulPort" names.
bool IsFilePort(std::u16string_view portName);

}  // namespace monitor
