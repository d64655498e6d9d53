// GetOpenFileNameW and GetSaveFileNameW: the record is checked, then the file dialog runs
// modally over its owner.
#include <commdlg.h>

#include <platform_extensions.h>
#include <windows.h>

#include "extended_error.h"
#include "file_dialog_window.h"

namespace {

// Resource id of the dialog template that DialogBoxParamW loads from this module.
constexpr WORD kFileDialogTemplate = 1536;

// Finds the module that holds this function's own code, without changing its reference count, so
// the template comes from comdlg32 rather than from the calling program.
HMODULE ThisModule() {
    HMODULE module = nullptr;
    GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&ThisModule), &module);
    return module;
}

// Returns 0 for a usable record. The null check comes first so no field is read through a null
// pointer. Both the current size and the older 400 size are accepted.
DWORD RecordError(const OPENFILENAMEW* ofn) {
    if (!ofn)
        return CDERR_INITIALIZATION;
    if (ofn->lStructSize != sizeof(OPENFILENAMEW) &&
        ofn->lStructSize != OPENFILENAME_SIZE_VERSION_400W)
        return CDERR_STRUCTSIZE;
    if (!ofn->lpstrFile || ofn->nMaxFile == 0)
        return CDERR_INITIALIZATION;
    return 0;
}

BOOL RunFileDialog(LPOPENFILENAMEW ofn, bool save) {
    if (const DWORD error = RecordError(ofn)) {
        comdlg32::SetExtendedError(error);
        return FALSE;
    }
    // Cleared before the dialog runs, so a cancelled dialog leaves CommDlgExtendedError at 0.
    comdlg32::SetExtendedError(0);
    comdlg32::FileDialogRequest request{ofn, save};
    const INT_PTR result =
        DialogBoxParamW(ThisModule(), MAKEINTRESOURCEW(kFileDialogTemplate), ofn->hwndOwner,
                        comdlg32::FileDialogProc, reinterpret_cast<LPARAM>(&request));
    // DialogBoxParamW returns -1 when the dialog cannot be created.
    if (result == -1) {
        comdlg32::SetExtendedError(CDERR_DIALOGFAILURE);
        return FALSE;
    }
    // Any other end value counts as FALSE; a failed write into the record ends the dialog with
    // FALSE and has already set its own error.
    return result == TRUE;
}

}  // namespace

DLLEXPORT BOOL WINAPI GetOpenFileNameW(LPOPENFILENAMEW ofn) {
    return RunFileDialog(ofn, false);
}

DLLEXPORT BOOL WINAPI GetSaveFileNameW(LPOPENFILENAMEW ofn) {
    return RunFileDialog(ofn, true);
}
