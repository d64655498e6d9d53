#include "whole_file.h"

#include <cstdint>

namespace {

// One ReadFile call takes at most a DWORD of bytes.
std::optional<std::vector<BYTE>> ReadOpenFile(HANDLE file) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size))
        return std::nullopt;
    if (size.QuadPart > static_cast<LONGLONG>(UINT32_MAX)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return std::nullopt;
    }
    std::vector<BYTE> bytes(static_cast<size_t>(size.QuadPart));
    const auto wanted = static_cast<DWORD>(bytes.size());
    DWORD read = 0;
    if (!ReadFile(file, bytes.data(), wanted, &read, nullptr))
        return std::nullopt;
    if (read != wanted) {
        SetLastError(ERROR_HANDLE_EOF);
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

std::optional<std::vector<BYTE>> ReadWholeFile(const WCHAR* fileName) {
    const HANDLE file = CreateFileW(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    auto bytes = ReadOpenFile(file);
    const DWORD error = GetLastError();
    CloseHandle(file);
    SetLastError(error);
    return bytes;
}
