// Bounded string copies and formatting that always terminate; an over-long result is cut and
// reported.
#pragma once

#include <stdarg.h>

#include <winerror.h>

using STRSAFE_RESULT = HRESULT;
#define STRSAFE_E_INSUFFICIENT_BUFFER static_cast<HRESULT>(0x8007007AL)
#define STRSAFE_E_INVALID_PARAMETER static_cast<HRESULT>(0x80070057L)
#define STRSAFE_MAX_CCH 2147483647

HRESULT StringCchCopyW(LPWSTR dest, size_t destChars, LPCWSTR src);
HRESULT StringCchCopyNW(LPWSTR dest, size_t destChars, LPCWSTR src, size_t srcMax);
HRESULT StringCchCatW(LPWSTR dest, size_t destChars, LPCWSTR src);
HRESULT StringCchLengthW(LPCWSTR s, size_t max, size_t* length);
HRESULT StringCchCopyA(LPSTR dest, size_t destChars, LPCSTR src);
HRESULT StringCchCatA(LPSTR dest, size_t destChars, LPCSTR src);

// Formatting as wsprintf describes.
HRESULT StringCchPrintfW(LPWSTR dest, size_t destChars, LPCWSTR format, ...);
HRESULT StringCchPrintfA(LPSTR dest, size_t destChars, LPCSTR format, ...);
HRESULT StringCchVPrintfW(LPWSTR dest, size_t destChars, LPCWSTR format, va_list args);
HRESULT StringCchVPrintfA(LPSTR dest, size_t destChars, LPCSTR format, va_list args);
HRESULT StringCbPrintfW(LPWSTR dest, size_t destBytes, LPCWSTR format, ...);
