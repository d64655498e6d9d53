// Wide-character (UTF-16) string functions of the C runtime and of the system, for WCHAR.
#pragma once

#include "base/win_types.h"

size_t wcslen(const WCHAR* s);
size_t wcsnlen(const WCHAR* s, size_t max);
int wcscmp(const WCHAR* a, const WCHAR* b);
int wcsncmp(const WCHAR* a, const WCHAR* b, size_t n);
int _wcsicmp(const WCHAR* a, const WCHAR* b);
int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t n);
const WCHAR* wcschr(const WCHAR* s, WCHAR c);
WCHAR* wcschr(WCHAR* s, WCHAR c);
const WCHAR* wcsrchr(const WCHAR* s, WCHAR c);
WCHAR* wcsrchr(WCHAR* s, WCHAR c);
const WCHAR* wcsstr(const WCHAR* s, const WCHAR* find);
WCHAR* wcsstr(WCHAR* s, const WCHAR* find);
// Decimal numbers with the C runtime's rules: leading blanks and a sign; 0 when none.
int _wtoi(const WCHAR* s);
long _wtol(const WCHAR* s);
WCHAR towupper(WCHAR c);
WCHAR towlower(WCHAR c);

int lstrlenW(LPCWSTR s);
int lstrcmpW(LPCWSTR a, LPCWSTR b);
int lstrcmpiW(LPCWSTR a, LPCWSTR b);
LPWSTR lstrcpynW(LPWSTR dest, LPCWSTR src, int max);

// strsafe: bounded copies that always terminate; an over-long source is cut and reported.
using STRSAFE_RESULT = HRESULT;
#define S_OK 0L
#define S_FALSE 1L
#define STRSAFE_E_INSUFFICIENT_BUFFER static_cast<HRESULT>(0x8007007AL)
#define STRSAFE_E_INVALID_PARAMETER static_cast<HRESULT>(0x80070057L)
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)
#define STRSAFE_MAX_CCH 2147483647

HRESULT StringCchCopyW(LPWSTR dest, size_t destChars, LPCWSTR src);
HRESULT StringCchCopyNW(LPWSTR dest, size_t destChars, LPCWSTR src, size_t srcMax);
HRESULT StringCchCatW(LPWSTR dest, size_t destChars, LPCWSTR src);
HRESULT StringCchLengthW(LPCWSTR s, size_t max, size_t* length);
HRESULT StringCchCopyA(LPSTR dest, size_t destChars, LPCSTR src);
HRESULT StringCchCatA(LPSTR dest, size_t destChars, LPCSTR src);
