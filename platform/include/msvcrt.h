// The C runtime's functions that the package uses beyond standard C++: the wide-string
// functions for WCHAR and the counted printf forms (formatting as wsprintf describes).
#pragma once

#include <windef.h>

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

int _snwprintf(WCHAR* out, size_t count, const WCHAR* format, ...);
int _snprintf(char* out, size_t count, const char* format, ...);
