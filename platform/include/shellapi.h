// The shell's services: opening a document or an address with the desktop's opener, and the
// notification area's icons.
#pragma once

#include <guiddef.h>

#include <windef.h>
#include <winuser.h>

// Opens `file` (a Windows path, relative to `directory` or the current directory, or an
// address such as "https://...") with the desktop's opener. The verb is null, "" or "open";
// parameters are for programs and are not passed on. Answers a value above 32 on success,
// else SE_ERR_FNF (no such file), SE_ERR_NOASSOC (another verb, or no opener on the system).
HINSTANCE ShellExecuteW(HWND hwnd, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters,
                        LPCWSTR directory, INT showCommand);

#define SE_ERR_FNF 2
#define SE_ERR_NOASSOC 31

typedef struct _NOTIFYICONDATAW {
    DWORD cbSize;
    HWND hWnd;
    UINT uID;
    UINT uFlags;
    UINT uCallbackMessage;
    HICON hIcon;
    WCHAR szTip[128];
    DWORD dwState;
    DWORD dwStateMask;
    WCHAR szInfo[256];
    union {
        UINT uTimeout;
        UINT uVersion;
    };
    WCHAR szInfoTitle[64];
    DWORD dwInfoFlags;
    GUID guidItem;
    HICON hBalloonIcon;
} NOTIFYICONDATAW, *PNOTIFYICONDATAW;
using NOTIFYICONDATA = NOTIFYICONDATAW;

// The earlier sizes of the record, still accepted; the first holds a tip of 64 characters.
#define NOTIFYICONDATAW_V1_SIZE 168
#define NOTIFYICONDATAW_V2_SIZE 952
#define NOTIFYICONDATAW_V3_SIZE 968

#define NIM_ADD 0x00000000
#define NIM_MODIFY 0x00000001
#define NIM_DELETE 0x00000002

#define NIF_MESSAGE 0x00000001
#define NIF_ICON 0x00000002
#define NIF_TIP 0x00000004

// An icon is known by its window and id. NIM_ADD of a known icon, NIM_MODIFY or NIM_DELETE of
// an unknown one and a record of another size fail. A person's mouse action on the icon posts
// the callback message to the window: wParam the id, lParam the mouse message.
BOOL Shell_NotifyIconW(DWORD message, PNOTIFYICONDATAW data);
