// Terminal services: messages to a user session.
#pragma once

#include <windef.h>
#include <winnt.h>

#define WTS_CURRENT_SERVER_HANDLE (static_cast<HANDLE>(nullptr))

// The answer of a message sent without waiting.
#define IDASYNC 32001

// Shows a message box in the session; the lengths are in bytes. Without waiting the answer is
// IDASYNC.
BOOL WTSSendMessageW(HANDLE server, DWORD sessionId, LPWSTR title, DWORD titleLength,
                     LPWSTR message, DWORD messageLength, DWORD style, DWORD timeout,
                     DWORD* response, BOOL wait);
