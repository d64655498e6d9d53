// Resource identifiers and types, string tables, and wsprintf.
#pragma once

#include <stdarg.h>

#include <windef.h>

#define MAKEINTRESOURCEW(id) \
    (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(id))))
#define MAKEINTRESOURCEA(id) \
    (reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(id))))
#define IS_INTRESOURCE(r) ((reinterpret_cast<ULONG_PTR>(r) >> 16) == 0)

#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_RCDATA MAKEINTRESOURCEW(10)
#define RT_VERSION MAKEINTRESOURCEW(16)

// Copies string `id`, cut to bufferMax - 1 characters and terminated; the characters copied.
// With bufferMax 0, `buffer` receives a read-only pointer to the string inside the module (not
// terminated) and the answer is its length. A missing string gives 0 (and an empty buffer).
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferMax);
// The same in the ANSI code page; bufferMax 0 is not special.
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax);

// printf-style formatting with the system's semantics: in a wide format %s and %c take wide
// text and %S, %C narrow text; in a narrow format the other way round; %hs/%hc are always
// narrow, %ls/%ws/%lc/%wc always wide; %l is 32 bits wide, %I64 and %ll 64, %I and %z
// pointer-sized; %p prints the pointer as 16 upper-case hex digits; %n is refused. The output
// holds at most 1024 characters with the terminator.
int wsprintfW(LPWSTR out, LPCWSTR format, ...);
int wsprintfA(LPSTR out, LPCSTR format, ...);
int wvsprintfW(LPWSTR out, LPCWSTR format, va_list args);
int wvsprintfA(LPSTR out, LPCSTR format, va_list args);

// Message box styles.
#define MB_OK 0x00000000
#define MB_ICONERROR 0x00000010
#define MB_ICONQUESTION 0x00000020
#define MB_ICONWARNING 0x00000030
#define MB_ICONINFORMATION 0x00000040
#define MB_ICONMASK 0x000000F0
