// Files that the spooler engine opens for this process and hands over as descriptors, each
// bound to the Windows path it stands for: CreateFileW on that path opens the handed file, so a
// process reaches a file (a job's spool file) in a folder it cannot see itself. The descriptor
// is asked for at each open, so a bound path holds nothing open.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include <windows.h>

#include "base/descriptor.h"

namespace platform {

// Gives a new descriptor of the file, or none with the last error set.
using HandedFileOpener = std::function<Descriptor()>;

void BindHandedFile(std::u16string_view windowsPath, HandedFileOpener opener);
void UnbindHandedFile(std::u16string_view windowsPath);
// The file bound to the path (compared ignoring case), opened; nothing when none is bound.
std::optional<Descriptor> OpenHandedFile(std::u16string_view windowsPath);

// A file handle of this process on a descriptor, with the data rights (FileRights) and sharing
// it allows; the file is emptied first when `truncate`. INVALID_HANDLE_VALUE with the last
// error (ERROR_SHARING_VIOLATION, or the truncation's) when it cannot be opened so.
HANDLE OpenDescriptor(Descriptor file, DWORD rights, DWORD share, bool truncate);

}  // namespace platform
