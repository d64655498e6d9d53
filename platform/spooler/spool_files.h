// Where jobs keep their data: one spool file per job in the spool directory, and one lock
// file per printer for the process that sends its queue.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <platform_test_controls.h>
#include <windows.h>

namespace platform::spooler {

// "C:\Windows\system32\spool\PRINTERS"
std::u16string SpoolDirectory();
// "C:\Windows\system32\spool\PRINTERS\00005.SPL"
std::u16string SpoolFilePath(DWORD jobId);
// The longest spool-file path, in characters with the terminator.
size_t MaxSpoolFilePathChars();
std::optional<std::filesystem::path> SpoolFileHostPath(DWORD jobId);
// Makes the spool directory when it is missing; an error code when it cannot.
DWORD EnsureSpoolDirectory();
// Removes a job's spool file; a missing file is no error.
void DeleteSpoolFile(DWORD jobId);
// The printer's lock file, named after a hash of its case-folded name.
std::optional<std::filesystem::path> QueueLockPath(std::u16string_view printerName);

}  // namespace platform::spooler
