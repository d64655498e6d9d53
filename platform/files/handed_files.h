// Files that the spooler engine opened for this process and handed over as descriptors, each
// bound to the Windows path it stands for: CreateFileW on that path opens the handed file, so a
// process reaches a file (a job's spool file) in a folder it cannot see itself.
#pragma once

#include <string_view>

#include <windows.h>

#include "base/descriptor.h"

namespace platform {

void BindHandedFile(std::u16string_view windowsPath, Descriptor file);
void UnbindHandedFile(std::u16string_view windowsPath);
// A descriptor of the file bound to the path (compared ignoring case); none when none is.
Descriptor HandedFile(std::u16string_view windowsPath);

// A file handle of this process on a descriptor, with the data rights (FileRights) and sharing
// it allows; the file is emptied first when `truncate`. INVALID_HANDLE_VALUE with the last
// error (ERROR_SHARING_VIOLATION, or the truncation's) when it cannot be opened so.
HANDLE OpenDescriptor(Descriptor file, DWORD rights, DWORD share, bool truncate);

}  // namespace platform
