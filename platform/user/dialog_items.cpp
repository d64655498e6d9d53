// The dialog manager's helpers on a dialog's controls by id: text, numbers and check states.
#include <cstdint>
#include <string>

#include <platform_extensions.h>
#include <windows.h>

#include "user/control_support.h"

namespace {

// Only ASCII digits count, so other digit characters fail the parse.
bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Parses a whole decimal number (blanks around it allowed); nothing for anything else or one
// that does not fit 32 bits.
bool ParseNumber(const std::u16string& text, bool isSigned, long long& value) {
    // Only spaces count as blanks around the number; a tab makes it fail.
    size_t at = text.find_first_not_of(u' ');
    if (at == std::u16string::npos)
        return false;
    bool negative = false;
    // A sign is read only when isSigned; for unsigned input a leading '-' or '+' fails the parse.
    if (isSigned && (text[at] == u'-' || text[at] == u'+')) {
        negative = text[at] == u'-';
        ++at;
    }
    if (at >= text.size() || !IsDigit(text[at]))
        return false;
    long long magnitude = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
        magnitude = magnitude * 10 + (text[at] - u'0');
        // Checked after each digit, so the magnitude stops before reaching 10 * 0xFFFFFFFF and
        // long long cannot overflow.
        if (magnitude > 0xFFFFFFFFLL)
            return false;
    }
    if (text.find_first_not_of(u' ', at) != std::u16string::npos)
        return false;
    value = negative ? -magnitude : magnitude;
    // Signed results must fit 32 bits: "-2147483648" passes and "2147483648" fails, while unsigned
    // input accepts up to 4294967295.
    if (isSigned)
        return value >= INT32_MIN && value <= INT32_MAX;
    return true;
}

}  // namespace

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND control = GetDlgItem(dialog, id);
    return control ? SendMessageW(control, message, wParam, lParam) : 0;
}

// A missing control still leaves the caller's buffer empty when it has room, and returns 0.
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int maxCount) {
    const HWND control = GetDlgItem(dialog, id);
    if (!control) {
        if (text && maxCount > 0)
            text[0] = u'\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowTextW(control, text, maxCount));
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
    const HWND control = GetDlgItem(dialog, id);
    return control ? SetWindowTextW(control, text) : FALSE;
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    // Cleared first, so every failure below leaves it FALSE.
    if (translated)
        *translated = FALSE;
    const HWND control = GetDlgItem(dialog, id);
    long long value = 0;
    if (!control || !ParseNumber(platform::user::TextOf(control), isSigned != FALSE, value))
        return 0;
    if (translated)
        *translated = TRUE;
    // A signed -5 comes back as the UINT 4294967291, which the caller casts back to int.
    return static_cast<UINT>(value);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // Signed output reads the same bits as int: the value 4294967295 is written as "-1".
    const std::string text =
        isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    return SetDlgItemTextW(dialog, id, platform::Utf8ToUtf16(text).c_str());
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    const HWND button = GetDlgItem(dialog, id);
    if (!button)
        return FALSE;
    SendMessageW(button, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    const HWND button = GetDlgItem(dialog, id);
    return button ? static_cast<UINT>(SendMessageW(button, BM_GETCHECK, 0, 0)) : 0;
}

// Checks `checkId` and clears the other buttons whose ids lie in the range.
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    if (!IsWindow(dialog))
        return platform::Fail(ERROR_INVALID_WINDOW_HANDLE);
    // Every child whose id lies in [firstId, lastId] is set; if checkId is outside the range, the
    // whole range is just cleared.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        if (id >= firstId && id <= lastId)
            SendMessageW(child, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    return TRUE;
}
