// National language support: code pages and the conversions between them, locales and their
// facts, the user's and the thread's locale.
#pragma once

#include <winnt.h>

// The ANSI code page is 1252 unless the PLATFORM_ACP environment variable says otherwise;
// conversions support 1252 and UTF-8.
#define CP_ACP 0
#define CP_OEMCP 1
#define CP_UTF8 65001
#define CP_1252 1252

UINT GetACP();
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcBytes, LPWSTR dest,
                        int destChars);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int srcChars, LPSTR dest,
                        int destBytes, LPCSTR defaultChar, LPBOOL usedDefault);

#define LOCALE_ICOUNTRY 0x00000005              // international dialling code, "49"
#define LOCALE_SISO639LANGNAME 0x00000059       // "de"
#define LOCALE_SENGLISHLANGUAGENAME 0x00001001  // "German"
#define LOCALE_SENGLANGUAGE LOCALE_SENGLISHLANGUAGENAME
#define LOCALE_NOUSEROVERRIDE 0x80000000

// The text of `type` for `locale` (an LCID of the table, LOCALE_USER_DEFAULT or
// LOCALE_SYSTEM_DEFAULT), with its terminator; with size 0 the characters it needs.
int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int size);

// The user's locale is a setting: the environment variable PLATFORM_LOCALE (an LCID in decimal
// or 0x-hexadecimal), else the POSIX locale (LC_ALL, LC_MESSAGES, LANG) mapped through the
// table of known locales, else 1033. The system's locale is the user's.
LCID GetUserDefaultLCID();
LANGID GetUserDefaultLangID();
LANGID GetUserDefaultUILanguage();
LCID GetSystemDefaultLCID();
LANGID GetSystemDefaultLangID();

// The calling thread's locale: the user's until the thread sets its own.
LCID GetThreadLocale();
// Only locales of the table are accepted; others give ERROR_INVALID_PARAMETER.
BOOL SetThreadLocale(LCID locale);
