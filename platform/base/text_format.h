// printf-style formatting with the system's semantics: in a wide format %s and %c take
// wide text and %S, %C narrow text; in a narrow format the other way round; %hs/%hc are
// always narrow, %ls/%ws/%lc/%wc always wide; %l is 32 bits wide, %I64 and %ll 64, %I and
// %z pointer-sized; %p prints the pointer as 16 upper-case hex digits; %n is refused.
#pragma once

#include <cstdarg>

#include "base/wide_string.h"

int wsprintfW(LPWSTR out, LPCWSTR format, ...);
int wsprintfA(LPSTR out, LPCSTR format, ...);
int wvsprintfW(LPWSTR out, LPCWSTR format, va_list args);
int wvsprintfA(LPSTR out, LPCSTR format, va_list args);
int _snwprintf(WCHAR* out, size_t count, const WCHAR* format, ...);
int _snprintf(char* out, size_t count, const char* format, ...);
HRESULT StringCchPrintfW(LPWSTR dest, size_t destChars, LPCWSTR format, ...);
HRESULT StringCchPrintfA(LPSTR dest, size_t destChars, LPCSTR format, ...);
HRESULT StringCchVPrintfW(LPWSTR dest, size_t destChars, LPCWSTR format, va_list args);
HRESULT StringCchVPrintfA(LPSTR dest, size_t destChars, LPCSTR format, va_list args);
HRESULT StringCbPrintfW(LPWSTR dest, size_t destBytes, LPCWSTR format, ...);
