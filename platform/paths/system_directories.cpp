#include <string_view>

#include <platform_extensions.h>
#include <windows.h>

namespace {

UINT CopyDirectory(std::u16string_view directory, LPWSTR buffer, UINT size) {
    if (buffer == nullptr || size <= directory.size())
        return static_cast<UINT>(directory.size() + 1);
    directory.copy(buffer, directory.size());
    buffer[directory.size()] = 0;
    return static_cast<UINT>(directory.size());
}

}  // namespace

UINT GetSystemDirectoryW(LPWSTR buffer, UINT size) try {
    return CopyDirectory(u"C:\\Windows\\system32", buffer, size);
}
EXPORT_GUARD(0)

UINT GetWindowsDirectoryW(LPWSTR buffer, UINT size) try {
    return CopyDirectory(u"C:\\Windows", buffer, size);
}
EXPORT_GUARD(0)
