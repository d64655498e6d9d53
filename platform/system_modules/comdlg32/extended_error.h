// The common dialogs' own error of the calling thread, read with CommDlgExtendedError.
#pragma once

#include <windows.h>

namespace comdlg32 {

void SetExtendedError(DWORD error);

}  // namespace comdlg32
