/*
 * Keeps one extended error per thread, starting at zero; SetExtendedError writes it and
 * CommDlgExtendedError returns it.
 */
#include "extended_error.h"

#include <commdlg.h>

namespace {

thread_local DWORD extendedError = 0;

}  // namespace

namespace comdlg32 {

void SetExtendedError(DWORD error) {
    extendedError = error;
}

}  // namespace comdlg32

DLLEXPORT DWORD WINAPI CommDlgExtendedError() {
    return extendedError;
}
