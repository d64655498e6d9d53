#include "registry/registry_values.h"

#include <windows.h>

namespace platform {

RegKey& RegKey::operator=(RegKey&& other) noexcept {
    if (this != &other) {
        if (key_ != nullptr)
            RegCloseKey(key_);
        key_ = other.key_;
        other.key_ = nullptr;
    }
    return *this;
}

RegKey::~RegKey() {
    if (key_ != nullptr)
        RegCloseKey(key_);
}

RegKey RegKey::Open(HKEY parent, const std::u16string& path, REGSAM access) {
    HKEY key = nullptr;
    const LSTATUS status = RegOpenKeyExW(parent, path.c_str(), 0, access, &key);
    SetLastError(static_cast<DWORD>(status));
    return RegKey(status == ERROR_SUCCESS ? key : nullptr);
}

RegKey RegKey::Create(HKEY parent, const std::u16string& path) {
    HKEY key = nullptr;
    const LSTATUS status = RegCreateKeyExW(parent, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                           nullptr, &key, nullptr);
    SetLastError(static_cast<DWORD>(status));
    return RegKey(status == ERROR_SUCCESS ? key : nullptr);
}

// The size is asked first; a value that grows before it is read is asked for again.
std::optional<std::vector<BYTE>> ReadRegBinary(HKEY key, const std::u16string& name) {
    std::vector<BYTE> data;
    DWORD size = 0;
    LSTATUS status = RegQueryValueExW(key, name.c_str(), nullptr, nullptr, nullptr, &size);
    while (status == ERROR_SUCCESS && size > data.size()) {
        data.resize(size);
        status = RegQueryValueExW(key, name.c_str(), nullptr, nullptr, data.data(), &size);
        if (status == ERROR_MORE_DATA)
            status = ERROR_SUCCESS;
    }
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    data.resize(size);
    return data;
}

std::optional<std::u16string> ReadRegString(HKEY key, const std::u16string& name) {
    const auto data = ReadRegBinary(key, name);
    if (!data)
        return std::nullopt;
    std::u16string text(data->size() / sizeof(char16_t), u'\0');
    std::copy(data->begin(), data->begin() + text.size() * sizeof(char16_t),
              reinterpret_cast<BYTE*>(text.data()));
    if (const auto end = text.find(u'\0'); end != std::u16string::npos)
        text.resize(end);
    return text;
}

std::optional<DWORD> ReadRegDword(HKEY key, const std::u16string& name) {
    DWORD value = 0;
    DWORD size = sizeof value;
    DWORD type = 0;
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value),
                         &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value) {
        return std::nullopt;
    }
    return value;
}

LSTATUS WriteRegString(HKEY key, const std::u16string& name, const std::u16string& value) {
    return RegSetValueExW(key, name.c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
}

LSTATUS WriteRegDword(HKEY key, const std::u16string& name, DWORD value) {
    return RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                          sizeof value);
}

LSTATUS WriteRegBinary(HKEY key, const std::u16string& name, const void* data, DWORD size) {
    return RegSetValueExW(key, name.c_str(), 0, REG_BINARY, static_cast<const BYTE*>(data), size);
}

}  // namespace platform
