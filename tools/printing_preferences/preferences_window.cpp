#include "preferences_window.h"

#include <commctrl.h>
#include <prsht.h>

#include <vector>

#include <platform_test_controls.h>
#include <windows.h>
#include <winspool.h>

namespace printing_preferences {
namespace {

constexpr int kTabControl = 12320;

void DispatchWaiting() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Shows each page in turn, saves the sheet as a picture, then cancels it.
void SavePages(HWND sheet, const std::filesystem::path& folder) {
    const int pages =
        static_cast<int>(SendDlgItemMessageW(sheet, kTabControl, TCM_GETITEMCOUNT, 0, 0));
    for (int page = 0; page < pages; ++page) {
        SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(page), 0);
        DispatchWaiting();
        platform::user::SaveWindowAsPng(sheet,
                                        folder / ("page-" + std::to_string(page + 1) + ".png"));
    }
    PostMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
}

}  // namespace

long ShowPreferences(const std::u16string& printer,
                     const std::optional<std::filesystem::path>& pngFolder) {
    std::u16string name = printer;
    HANDLE handle = nullptr;
    if (!OpenPrinterW(name.data(), &handle, nullptr))
        return -1;
    const LONG size = DocumentPropertiesW(nullptr, handle, name.data(), nullptr, nullptr, 0);
    if (size <= 0) {
        ClosePrinter(handle);
        return -1;
    }
    std::vector<BYTE> settings(static_cast<size_t>(size));
    auto* devmode = reinterpret_cast<DEVMODEW*>(settings.data());
    DocumentPropertiesW(nullptr, handle, name.data(), devmode, nullptr, DM_OUT_BUFFER);
    if (pngFolder)
        platform::user::SetModalHook([&](HWND sheet) { SavePages(sheet, *pngFolder); });
    const LONG answer = DocumentPropertiesW(nullptr, handle, name.data(), devmode, devmode,
                                            DM_IN_PROMPT | DM_IN_BUFFER | DM_OUT_BUFFER);
    if (pngFolder)
        platform::user::SetModalHook(nullptr);
    ClosePrinter(handle);
    return answer;
}

}  // namespace printing_preferences
