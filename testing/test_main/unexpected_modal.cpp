#include "unexpected_modal.h"

#include <gtest/gtest.h>

#include <platform_extensions.h>

namespace testing_support {
namespace {

std::u16string TextOf(HWND hwnd) {
    WCHAR text[1024] = {};
    GetWindowTextW(hwnd, text, 1024);
    return text;
}

bool IsStatic(HWND hwnd) {
    WCHAR name[16] = {};
    GetClassNameW(hwnd, name, 16);
    return lstrcmpiW(name, WC_STATICW) == 0;
}

}  // namespace

std::string DescribeModal(HWND dialog) {
    std::u16string description = TextOf(dialog) + u":";
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsStatic(child) && !TextOf(child).empty()) {
            description += u' ';
            description += TextOf(child);
        }
    }
    return platform::Utf16ToUtf8(description);
}

void FailUnexpectedModal(HWND dialog) {
    ADD_FAILURE() << "unexpected modal dialog \"" << DescribeModal(dialog) << "\"";
    EndDialog(dialog, IDCANCEL);
}

}  // namespace testing_support
