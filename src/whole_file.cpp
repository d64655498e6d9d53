#include "whole_file.h"

#include <cstdint>

#include <platform_extensions.h>

namespace {

// One ReadFile call takes at most a DWORD of bytes.
std::optional<std::vector<BYTE>> ReadOpenFile(HANDLE file) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size))
        return std::nullopt;
    if (size.QuadPart > static_cast<LONGLONG>(UINT32_MAX))
        return platform::Fail(ERROR_NOT_ENOUGH_MEMORY, std::nullopt);
    std::vector<BYTE> bytes(static_cast<size_t>(size.QuadPart));
    const auto wanted = static_cast<DWORD>(bytes.size());
    DWORD read = 0;
    if (!ReadFile(file, bytes.data(), wanted, &read, nullptr))
        return std::nullopt;
    if (read != wanted)
        return platform::Fail(ERROR_HANDLE_EOF, std::nullopt);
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
