#include <string_view>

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

UINT GetSystemDirectoryW(LPWSTR buffer, UINT size) {
    return CopyDirectory(u"C:\\Windows\\system32", buffer, size);
}

UINT GetWindowsDirectoryW(LPWSTR buffer, UINT size) {
    return CopyDirectory(u"C:\\Windows", buffer, size);
}
