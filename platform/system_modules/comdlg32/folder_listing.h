// The folders a file dialog moves through, as Windows paths under the layer's root: what a
// folder holds and where a typed name leads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace comdlg32 {

struct FolderContents {
    std::vector<std::u16string> files;    // those matching the patterns
    std::vector<std::u16string> folders;  // ".." first unless the folder is a drive's root
};

// What `folder` holds; names starting with "." are hidden, as the desktop hides them.
FolderContents ListFolder(const std::u16string& folder, std::u16string_view patterns);

// `typed` (absolute, or relative to `folder`) as a whole path with "." and ".." resolved; a
// path that climbs above its drive stays at the drive's root.
std::u16string ResolvePath(const std::u16string& folder, std::u16string_view typed);

// The folder part of a path ("C:\" for "C:\a.txt") and its last component.
std::u16string FolderOf(const std::u16string& path);
std::u16string NameOf(const std::u16string& path);

bool IsFolder(const std::u16string& path);
bool IsFile(const std::u16string& path);

// The process's current directory as a Windows path.
std::u16string CurrentFolder();

}  // namespace comdlg32
