// Where jobs keep their data: one spool file per job in the spool directory, and one lock
// file per printer for the process that sends its queue.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <platform_test_controls.h>
#include <windows.h>

#include "base/descriptor.h"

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

// Spool and lock files are opened without following a link and checked after opening: a
// regular file of this process's user, with no other name.

// Creates the job's spool file for reading and writing, exclusively (mode 0600); an entry of
// that name left by a crash or planted there is removed first. An error code when it cannot.
DWORD CreateSpoolFile(DWORD jobId, Descriptor& file);
// Opens the job's spool file for reading (and writing): ERROR_SPOOL_FILE_NOT_FOUND when it is
// missing, ERROR_INVALID_DATA when it is a link or not a file of this user.
DWORD OpenSpoolFile(DWORD jobId, Descriptor& file, bool forWriting = false);
// What tells an open spool file from any other file of its name: its inode and the time of its
// last change (an inode number is soon given to a new file again).
ULONGLONG SpoolFileStamp(const struct stat& status);
// Removes a job's spool file; a missing file is no error.
void DeleteSpoolFile(DWORD jobId);
// The ids of the jobs that have a spool file.
std::vector<DWORD> SpoolFileIds();

// The printer's lock file, named after a hash of its case-folded name.
std::optional<std::filesystem::path> QueueLockPath(std::u16string_view printerName);
// Opens (or makes) the printer's lock file for writing; -1 when it cannot.
int OpenQueueLockFile(std::u16string_view printerName);

}  // namespace platform::spooler
