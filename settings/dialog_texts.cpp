#include "dialog_texts.h"

#include <algorithm>

#include <windows.h>

#include "language_strings.h"

namespace {

constexpr int kMaxControlText = 499;
constexpr UINT kRotateLabelText = 10721;

void SetTextOfId(HWND window, UINT id) {
    const WCHAR* text = LoadLangString(id);
    if (text == nullptr) {
        return;
    }
    WCHAR cut[kMaxControlText + 1] = {};
    std::copy_n(text, std::min(lstrlenW(text), kMaxControlText), cut);
    SetWindowTextW(window, cut);
}

}  // namespace

void ApplyDialogTexts(HWND window, UINT titleId) {
    if (titleId != 0) {
        SetTextOfId(window, titleId);
    }
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        if (id != 0) {
            SetTextOfId(child, static_cast<UINT>(id));
        }
    }
}

int MeasureRotateLabelWidth(HWND window) {
    const WCHAR* text = LoadLangString(kRotateLabelText);
    if (text == nullptr) {
        return 0;
    }
    const HDC dc = GetDC(window);
    SIZE size{};
    const BOOL measured = GetTextExtentPoint32W(dc, text, lstrlenW(text), &size);
    ReleaseDC(window, dc);
    return measured ? size.cx : 0;
}
