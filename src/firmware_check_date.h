// The printer-data value that schedules the printer's firmware check.
#pragma once

#include <windows.h>

inline constexpr const WCHAR* kFirmwareCheckDateValue = u"FWCheckDate";
// The value's content while no firmware check is due.
inline constexpr DWORD kNoFirmwareCheckDue = 0xFFFF;
