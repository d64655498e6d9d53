// The tables through which the spooler calls port monitors and language monitors, in the
// system's shapes: MONITOR (with MONITOREX from InitializePrintMonitor) and MONITOR2 (from
// InitializePrintMonitor2, whose entry points take the monitor's handle).
#pragma once

#include <stddef.h>

#include <winnt.h>
#include <winreg.h>

struct COMMTIMEOUTS {
    DWORD ReadIntervalTimeout;
    DWORD ReadTotalTimeoutMultiplier;
    DWORD ReadTotalTimeoutConstant;
    DWORD WriteTotalTimeoutMultiplier;
    DWORD WriteTotalTimeoutConstant;
};
using LPCOMMTIMEOUTS = COMMTIMEOUTS*;

struct SECURITY_ATTRIBUTES;

struct MONITOR {
    BOOL(WINAPI* pfnEnumPorts)
    (LPWSTR name, DWORD level, LPBYTE ports, DWORD size, LPDWORD needed, LPDWORD returned);
    BOOL(WINAPI* pfnOpenPort)(LPWSTR name, PHANDLE port);
    BOOL(WINAPI* pfnOpenPortEx)
    (LPWSTR portName, LPWSTR printerName, PHANDLE port, MONITOR* portMonitor);
    BOOL(WINAPI* pfnStartDocPort)
    (HANDLE port, LPWSTR printerName, DWORD jobId, DWORD level, LPBYTE docInfo);
    BOOL(WINAPI* pfnWritePort)(HANDLE port, LPBYTE buffer, DWORD size, LPDWORD written);
    BOOL(WINAPI* pfnReadPort)(HANDLE port, LPBYTE buffer, DWORD size, LPDWORD read);
    BOOL(WINAPI* pfnEndDocPort)(HANDLE port);
    BOOL(WINAPI* pfnClosePort)(HANDLE port);
    BOOL(WINAPI* pfnAddPort)(LPWSTR name, HWND window, LPWSTR monitorName);
    BOOL(WINAPI* pfnAddPortEx)(LPWSTR name, DWORD level, LPBYTE buffer, LPWSTR monitorName);
    BOOL(WINAPI* pfnConfigurePort)(LPWSTR name, HWND window, LPWSTR portName);
    BOOL(WINAPI* pfnDeletePort)(LPWSTR name, HWND window, LPWSTR portName);
    BOOL(WINAPI* pfnGetPrinterDataFromPort)
    (HANDLE port, DWORD controlId, LPWSTR valueName, LPWSTR inBuffer, DWORD inSize,
     LPWSTR outBuffer, DWORD outSize, LPDWORD returned);
    BOOL(WINAPI* pfnSetPortTimeOuts)(HANDLE port, LPCOMMTIMEOUTS timeouts, DWORD reserved);
    BOOL(WINAPI* pfnXcvOpenPort)(LPCWSTR object, ACCESS_MASK grantedAccess, PHANDLE xcv);
    DWORD(WINAPI* pfnXcvDataPort)
    (HANDLE xcv, LPCWSTR dataName, PBYTE input, DWORD inputSize, PBYTE output, DWORD outputSize,
     PDWORD outputNeeded);
    BOOL(WINAPI* pfnXcvClosePort)(HANDLE xcv);
};
using LPMONITOR = MONITOR*;

struct MONITOREX {
    DWORD dwMonitorSize;  // sizeof(MONITOR)
    MONITOR Monitor;
};
using LPMONITOREX = MONITOREX*;

struct MONITOR2 {
    DWORD cbSize;
    BOOL(WINAPI* pfnEnumPorts)
    (HANDLE monitor, LPWSTR name, DWORD level, LPBYTE ports, DWORD size, LPDWORD needed,
     LPDWORD returned);
    BOOL(WINAPI* pfnOpenPort)(HANDLE monitor, LPWSTR name, PHANDLE port);
    BOOL(WINAPI* pfnOpenPortEx)
    (HANDLE monitor, HANDLE monitorPort, LPWSTR portName, LPWSTR printerName, PHANDLE port,
     MONITOR2* portMonitor);
    BOOL(WINAPI* pfnStartDocPort)
    (HANDLE port, LPWSTR printerName, DWORD jobId, DWORD level, LPBYTE docInfo);
    BOOL(WINAPI* pfnWritePort)(HANDLE port, LPBYTE buffer, DWORD size, LPDWORD written);
    BOOL(WINAPI* pfnReadPort)(HANDLE port, LPBYTE buffer, DWORD size, LPDWORD read);
    BOOL(WINAPI* pfnEndDocPort)(HANDLE port);
    BOOL(WINAPI* pfnClosePort)(HANDLE port);
    BOOL(WINAPI* pfnAddPort)(HANDLE monitor, LPWSTR name, HWND window, LPWSTR monitorName);
    BOOL(WINAPI* pfnAddPortEx)
    (HANDLE monitor, LPWSTR name, DWORD level, LPBYTE buffer, LPWSTR monitorName);
    BOOL(WINAPI* pfnConfigurePort)(HANDLE monitor, LPWSTR name, HWND window, LPWSTR portName);
    BOOL(WINAPI* pfnDeletePort)(HANDLE monitor, LPWSTR name, HWND window, LPWSTR portName);
    BOOL(WINAPI* pfnGetPrinterDataFromPort)
    (HANDLE port, DWORD controlId, LPWSTR valueName, LPWSTR inBuffer, DWORD inSize,
     LPWSTR outBuffer, DWORD outSize, LPDWORD returned);
    BOOL(WINAPI* pfnSetPortTimeOuts)(HANDLE port, LPCOMMTIMEOUTS timeouts, DWORD reserved);
    BOOL(WINAPI* pfnXcvOpenPort)
    (HANDLE monitor, LPCWSTR object, ACCESS_MASK grantedAccess, PHANDLE xcv);
    DWORD(WINAPI* pfnXcvDataPort)
    (HANDLE xcv, LPCWSTR dataName, PBYTE input, DWORD inputSize, PBYTE output, DWORD outputSize,
     PDWORD outputNeeded);
    BOOL(WINAPI* pfnXcvClosePort)(HANDLE xcv);
    VOID(WINAPI* pfnShutdown)(HANDLE monitor);
};
using LPMONITOR2 = MONITOR2*;
using PMONITOR2 = MONITOR2*;

// The registry functions a MONITOR2 monitor gets for its own key.
struct MONITORREG {
    DWORD cbSize;
    LONG(WINAPI* fpCreateKey)
    (HANDLE key, LPCWSTR subKey, DWORD options, REGSAM access, SECURITY_ATTRIBUTES* security,
     PHANDLE result, PDWORD disposition, HANDLE spooler);
    LONG(WINAPI* fpOpenKey)
    (HANDLE key, LPCWSTR subKey, REGSAM access, PHANDLE result, HANDLE spooler);
    LONG(WINAPI* fpCloseKey)(HANDLE key, HANDLE spooler);
    LONG(WINAPI* fpDeleteKey)(HANDLE key, LPCWSTR subKey, HANDLE spooler);
    LONG(WINAPI* fpEnumKey)
    (HANDLE key, DWORD index, LPWSTR name, PDWORD nameChars, FILETIME* lastWrite, HANDLE spooler);
    LONG(WINAPI* fpQueryInfoKey)
    (HANDLE key, PDWORD subKeys, PDWORD maxKeyChars, PDWORD values, PDWORD maxValueChars,
     PDWORD maxDataSize, PDWORD securitySize, FILETIME* lastWrite, HANDLE spooler);
    LONG(WINAPI* fpSetValue)
    (HANDLE key, LPCWSTR value, DWORD type, const BYTE* data, DWORD size, HANDLE spooler);
    LONG(WINAPI* fpDeleteValue)(HANDLE key, LPCWSTR value, HANDLE spooler);
    LONG(WINAPI* fpEnumValue)
    (HANDLE key, DWORD index, LPWSTR value, PDWORD valueChars, PDWORD type, PBYTE data, PDWORD size,
     HANDLE spooler);
    LONG(WINAPI* fpQueryValue)
    (HANDLE key, LPCWSTR value, PDWORD type, PBYTE data, PDWORD size, HANDLE spooler);
};
using PMONITORREG = MONITORREG*;

struct MONITORINIT {
    DWORD cbSize;
    HANDLE hSpooler;
    HANDLE hckRegistryRoot;
    PMONITORREG pMonitorReg;
    BOOL bLocal;
    LPCWSTR pszServerName;
};
using PMONITORINIT = MONITORINIT*;

static_assert(sizeof(MONITOR) == 17 * 8 && sizeof(MONITOREX) == 144);
static_assert(offsetof(MONITOREX, Monitor) == 8);
static_assert(offsetof(MONITOR, pfnStartDocPort) == 24 && offsetof(MONITOR, pfnClosePort) == 56);
static_assert(offsetof(MONITOR, pfnGetPrinterDataFromPort) == 96);
static_assert(sizeof(MONITOR2) == 152 && offsetof(MONITOR2, pfnEnumPorts) == 8);
static_assert(offsetof(MONITOR2, pfnStartDocPort) == 32 && offsetof(MONITOR2, pfnShutdown) == 144);
static_assert(sizeof(MONITORREG) == 88 && sizeof(MONITORINIT) == 48);
static_assert(sizeof(COMMTIMEOUTS) == 20);
