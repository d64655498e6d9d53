// The device halftone information that the halftone dialogs edit.
#pragma once

#include <windows.h>

constexpr DWORD kHalftoneInfoSize = 132;

// Reads printer data "CurDevHTInfo" into `info`; TRUE only when it holds exactly 132 bytes.
// `info` is left as it was otherwise.
BOOL ReadHalftoneInfo(HANDLE printer, BYTE (&info)[kHalftoneInfoSize]);
