// Typed reads and writes of single registry values, for the layer's own stores.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <windows.h>

namespace platform {

// A key handle that closes itself.
class RegKey {
public:
    RegKey() = default;
    explicit RegKey(HKEY key) : key_(key) {}
    RegKey(RegKey&& other) noexcept : key_(other.key_) { other.key_ = nullptr; }
    RegKey& operator=(RegKey&& other) noexcept;
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;
    ~RegKey();

    HKEY get() const { return key_; }
    explicit operator bool() const { return key_ != nullptr; }

    // The last error is the registry's status either way.
    static RegKey Open(HKEY parent, const std::u16string& path, REGSAM access = KEY_READ);
    static RegKey Create(HKEY parent, const std::u16string& path);

private:
    HKEY key_ = nullptr;
};

std::optional<std::u16string> ReadRegString(HKEY key, const std::u16string& name);
std::optional<DWORD> ReadRegDword(HKEY key, const std::u16string& name);
std::optional<std::vector<BYTE>> ReadRegBinary(HKEY key, const std::u16string& name);
LSTATUS WriteRegString(HKEY key, const std::u16string& name, const std::u16string& value);
LSTATUS WriteRegDword(HKEY key, const std::u16string& name, DWORD value);
LSTATUS WriteRegBinary(HKEY key, const std::u16string& name, const void* data, DWORD size);

}  // namespace platform
