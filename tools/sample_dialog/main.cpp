// Opens the sample dialog from its resource module and saves it as PNG images at 96, 120 and
// 144 dpi, as a person would see it; on a desktop it then shows the dialog for a person to use.
#include <filesystem>
#include <iostream>
#include <string>

#include <platform_test_controls.h>
#include <windows.h>

#include "sample_dialog_ids.h"

namespace fs = std::filesystem;

namespace {

constexpr int kResolutions[] = {96, 120, 144};

void Fill(HWND dialog) {
    for (const char16_t* printer : {u"Card printer (USB)", u"Card printer (network)"})
        SendDlgItemMessageW(dialog, IDC_PRINTER, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(printer));
    SendDlgItemMessageW(dialog, IDC_PRINTER, CB_SETCURSEL, 0, 0);
    for (const char16_t* ribbon : {u"Colour YMCKO", u"Monochrome black", u"Colour YMCKOK"})
        SendDlgItemMessageW(dialog, IDC_RIBBONS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ribbon));
    SendDlgItemMessageW(dialog, IDC_RIBBONS, LB_SETCURSEL, 0, 0);
    CheckRadioButton(dialog, IDC_ONE_SIDE, IDC_BOTH_SIDES, IDC_BOTH_SIDES);
    CheckDlgButton(dialog, IDC_OVERLAY, BST_CHECKED);
}

INT_PTR CALLBACK SampleDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            Fill(dialog);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, LOWORD(wParam));
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

bool SaveAt(HINSTANCE module, int dpi, const fs::path& file) {
    platform::gdi::SetScreenResolution(dpi, dpi);
    const HWND dialog = CreateDialogParamW(module, MAKEINTRESOURCEW(IDD_PRINT_OPTIONS), nullptr,
                                           SampleDialogProc, 0);
    if (!dialog)
        return false;
    ShowWindow(dialog, SW_SHOW);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    const bool saved = platform::user::SaveWindowAsPng(dialog, file);
    DestroyWindow(dialog);
    return saved;
}

// The dialog as a modal dialog at the desktop's usual resolution, until the person closes it.
int ShowOnDesktop(HINSTANCE module) {
    platform::gdi::SetScreenResolution(96, 96);
    std::cout << "Sample dialog shown on the desktop; close it to finish\n" << std::flush;
    const INT_PTR answer =
        DialogBoxParamW(module, MAKEINTRESOURCEW(IDD_PRINT_OPTIONS), nullptr, SampleDialogProc, 0);
    if (answer <= 0) {
        std::cerr << "sample_dialog: cannot show the dialog (error " << GetLastError() << ")\n";
        return 1;
    }
    std::cout << "Sample dialog closed with " << (answer == IDOK ? "OK" : "Cancel") << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path outDir = "out";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else {
            std::cerr << "usage: sample_dialog [--out DIRECTORY]\n";
            return 2;
        }
    }
    const HINSTANCE module = LoadLibraryW(u"sampledlg.dll");
    if (!module) {
        std::cerr << "sample_dialog: cannot load sampledlg.dll (error " << GetLastError() << ")\n";
        return 1;
    }
    std::error_code error;
    fs::create_directories(outDir, error);
    for (const int dpi : kResolutions) {
        const fs::path file = outDir / ("sample_dialog_" + std::to_string(dpi) + "dpi.png");
        if (!SaveAt(module, dpi, file)) {
            std::cerr << "sample_dialog: cannot save " << file << " (error " << GetLastError()
                      << ")\n";
            return 1;
        }
        std::cout << "Sample dialog at " << dpi << " dpi saved as " << file.string() << "\n";
    }
    if (platform::user::ShowsOnDesktop())
        return ShowOnDesktop(module);
    return 0;
}
