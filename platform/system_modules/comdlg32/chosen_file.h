// The file the user chose, handed back in the caller's record.
#pragma once

#include <commdlg.h>

#include <string>

#include <windows.h>

namespace comdlg32 {

// `name` with the default extension when it has none; a name ending in "." keeps none.
std::u16string WithDefaultExtension(const std::u16string& name, LPCWSTR defaultExtension);

// Writes the path, its offsets, the file title, the filter index (1-based) and the flags
// into the record. A file buffer too small for the path fails with FNERR_BUFFERTOOSMALL and
// holds the size it needs, in characters, in its first WORD.
bool WriteChosenFile(OPENFILENAMEW& ofn, const std::u16string& path, DWORD filterIndex,
                     bool readOnly);

}  // namespace comdlg32
