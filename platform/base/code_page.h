// Code pages: the system's ANSI code page and conversions between it, UTF-8 and UTF-16.
#pragma once

#include "base/win_types.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_UTF8 65001
#define CP_1252 1252

UINT GetACP();
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcBytes, LPWSTR dest,
                        int destChars);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int srcChars, LPSTR dest,
                        int destBytes, LPCSTR defaultChar, LPBOOL usedDefault);

namespace platform {

// The ANSI code page GetACP answers: 1252 unless the PLATFORM_ACP environment variable or
// this setter says otherwise. Conversions support 1252 and UTF-8.
void SetAnsiCodePage(UINT codePage);

}  // namespace platform
