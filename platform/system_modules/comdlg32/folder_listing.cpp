/*
 * Maps Windows-style drive paths onto the host file system through platform::HostPath, and answers
 * the dialog's questions about them: what a folder holds, where a typed name leads, and whether a
 * path is a file or a folder. ResolvePath works on the text alone, without touching the disk, and
 * FolderOf and NameOf split its results.
 */
#include "folder_listing.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include <platform_extensions.h>

#include "file_filters.h"

namespace fs = std::filesystem;

namespace comdlg32 {
namespace {

bool IsSeparator(char16_t c) {
    return c == u'\\' || c == u'/';
}

// "C:" for a path with a drive letter, else the current folder's drive.
std::u16string DriveOf(std::u16string_view path) {
    if (path.size() >= 2 && path[1] == u':')
        return std::u16string(path.substr(0, 2));
    return CurrentFolder().substr(0, 2);
}

// Empty when the path has no host equivalent or its status cannot be read, so IsFolder and IsFile
// both answer false.
std::optional<fs::file_status> StatusOf(const std::u16string& path) {
    const std::optional<fs::path> host = platform::HostPath(path);
    std::error_code error;
    if (!host)
        return std::nullopt;
    const fs::file_status status = fs::status(*host, error);
    if (error)
        return std::nullopt;
    return status;
}

}  // namespace

FolderContents ListFolder(const std::u16string& folder, std::u16string_view patterns) {
    FolderContents contents;
    // More than 3 characters means the folder is not a drive root like "C:\"; for example,
    // "C:\cards" gets "..".
    if (folder.size() > 3)
        contents.folders.push_back(u"..");
    const std::optional<fs::path> host = platform::HostPath(folder);
    std::error_code error;
    if (!host)
        return contents;
    // Listing stops at the first error, so a folder that cannot be opened shows only "..".
    for (fs::directory_iterator it(*host, error), end; !error && it != end; it.increment(error)) {
        const std::u16string name = platform::Utf8ToUtf16(it->path().filename().string());
        if (name.empty() || name.front() == u'.')
            continue;
        std::error_code kindError;
        // An entry whose kind cannot be read is listed as neither a file nor a folder.
        if (it->is_directory(kindError))
            contents.folders.push_back(name);
        else if (it->is_regular_file(kindError) && MatchesPatterns(name, patterns))
            contents.files.push_back(name);
    }
    std::sort(contents.files.begin(), contents.files.end());
    // The sort skips "..", which stays first.
    std::sort(contents.folders.begin() + (folder.size() > 3 ? 1 : 0), contents.folders.end());
    return contents;
}

std::u16string ResolvePath(const std::u16string& folder, std::u16string_view typed) {
    std::u16string whole;
    // There are three forms: a drive-lettered path is taken whole, a path starting with a
    // separator goes on the folder's drive, and anything else is relative to the folder.
    if (typed.size() >= 2 && typed[1] == u':')
        whole = std::u16string(typed);
    else if (!typed.empty() && IsSeparator(typed.front()))
        whole = DriveOf(folder) + std::u16string(typed);
    else
        whole = folder + u'\\' + std::u16string(typed);

    std::vector<std::u16string> parts;
    // Scanning starts after the two-character drive, such as "C:".
    size_t at = 2;
    while (at <= whole.size()) {
        size_t end = at;
        while (end < whole.size() && !IsSeparator(whole[end]))
            ++end;
        const std::u16string part = whole.substr(at, end - at);
        // Example: "C:\cards\..\top." pops "cards" and gives "C:\top."; a ".." at the root has
        // nothing to pop and stays there.
        if (part == u"..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != u".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    std::u16string resolved = whole.substr(0, 2);
    for (const std::u16string& part : parts)
        resolved += u'\\' + part;
    // With no components, the result is the drive root, "C:\".
    return parts.empty() ? resolved + u'\\' : resolved;
}

std::u16string FolderOf(const std::u16string& path) {
    const size_t separator = path.find_last_of(u"\\/");
    if (separator == std::u16string::npos)
        return {};
    // A separator within the first three characters is kept, so "C:\a.txt" gives "C:\";
    // "C:\cards\a" gives "C:\cards". A name with no separator gives an empty string.
    return separator <= 2 ? path.substr(0, separator + 1) : path.substr(0, separator);
}

std::u16string NameOf(const std::u16string& path) {
    const size_t separator = path.find_last_of(u"\\/");
    return separator == std::u16string::npos ? path : path.substr(separator + 1);
}

bool IsFolder(const std::u16string& path) {
    const std::optional<fs::file_status> status = StatusOf(path);
    return status && fs::is_directory(*status);
}

bool IsFile(const std::u16string& path) {
    const std::optional<fs::file_status> status = StatusOf(path);
    return status && fs::is_regular_file(*status);
}

std::u16string CurrentFolder() {
    std::error_code error;
    const fs::path current = fs::current_path(error);
    // Falls back to "C:\" when the current directory cannot be read.
    return error ? u"C:\\" : platform::WindowsPath(current);
}

}  // namespace comdlg32
