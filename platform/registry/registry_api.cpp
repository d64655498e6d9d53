#include <algorithm>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <platform_extensions.h>
#include <windows.h>

#include "registry/registry_handles.h"
#include "registry/registry_store.h"

using platform::OpenedKey;
using platform::RegistryError;
using platform::RegistryKeyId;
using platform::RegistryTransaction;
using platform::RegistryValue;
using platform::WideView;

namespace {

using Kind = RegistryTransaction::Kind;

// Runs one registry call and returns its status, also when it fails on the way.
template <typename Call>
LSTATUS Guarded(const Call& call) {
    try {
        return call();
    } catch (const RegistryError& error) {
        return error.status();
    } catch (const std::bad_alloc&) {
        return ERROR_OUTOFMEMORY;
    }
}

void Require(bool condition, LSTATUS failure) {
    if (!condition)
        throw RegistryError(failure);
}

OpenedKey Opened(RegistryTransaction& transaction, HKEY handle) {
    const std::optional<OpenedKey> key = platform::FindKeyHandle(transaction, handle);
    Require(key.has_value(), ERROR_INVALID_HANDLE);
    Require(transaction.KeyExists(key->id), ERROR_KEY_DELETED);
    return *key;
}

// The key of a handle that was opened with the `needed` access rights.
RegistryKeyId OpenedWith(RegistryTransaction& transaction, HKEY handle, REGSAM needed) {
    const OpenedKey key = Opened(transaction, handle);
    Require((key.access & needed) == needed, ERROR_ACCESS_DENIED);
    return key.id;
}

// The key names of a path such as "Software\Corvanta Ltd."; a trailing backslash is allowed.
std::vector<std::u16string_view> PathNames(std::u16string_view path) {
    std::vector<std::u16string_view> names;
    for (size_t start = 0; start < path.size();) {
        const size_t end = std::min(path.find(u'\\', start), path.size());
        Require(end > start, ERROR_BAD_PATHNAME);
        names.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

RegistryKeyId ExistingKey(RegistryTransaction& transaction, RegistryKeyId key,
                          std::u16string_view path) {
    for (const std::u16string_view name : PathNames(path)) {
        const std::optional<RegistryKeyId> subkey = transaction.FindSubkey(key, name);
        Require(subkey.has_value(), ERROR_FILE_NOT_FOUND);
        key = *subkey;
    }
    return key;
}

bool ValidDataParameters(const DWORD* reserved, const BYTE* data, const DWORD* dataSize) {
    return reserved == nullptr && (data == nullptr || dataSize != nullptr);
}

// Hands a value out: its type, then its data, or only the data's size when there is no buffer.
LSTATUS CopyValue(DWORD valueType, std::span<const BYTE> bytes, LPDWORD type, LPBYTE data,
                  LPDWORD dataSize) {
    if (type != nullptr)
        *type = valueType;
    if (dataSize == nullptr)
        return ERROR_SUCCESS;
    const DWORD room = *dataSize;
    *dataSize = static_cast<DWORD>(bytes.size());
    if (data == nullptr)
        return ERROR_SUCCESS;
    if (room < bytes.size())
        return ERROR_MORE_DATA;
    std::copy(bytes.begin(), bytes.end(), data);
    return ERROR_SUCCESS;
}

// Hands a name out with its terminator; the count excludes the terminator.
LSTATUS CopyName(std::u16string_view name, LPWSTR buffer, LPDWORD chars) {
    if (*chars <= name.size())
        return ERROR_MORE_DATA;
    std::copy(name.begin(), name.end(), buffer);
    buffer[name.size()] = u'\0';
    *chars = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

RegistryValue ReadValue(HKEY key, std::u16string_view name) {
    RegistryTransaction transaction(Kind::Read);
    std::optional<RegistryValue> value =
        transaction.FindValue(OpenedWith(transaction, key, KEY_QUERY_VALUE), name);
    Require(value.has_value(), ERROR_FILE_NOT_FOUND);
    return std::move(*value);
}

LSTATUS WriteValue(HKEY key, std::u16string_view name, DWORD type, std::span<const BYTE> data) {
    return Guarded([&] {
        RegistryTransaction transaction(Kind::Write);
        transaction.SetValue(OpenedWith(transaction, key, KEY_SET_VALUE), name, type, data);
        transaction.Commit();
        return ERROR_SUCCESS;
    });
}

// Deletes a key's tree; `keepKey` keeps the key itself with neither values nor subkeys.
LSTATUS DeleteTree(HKEY key, std::u16string_view subKey, bool keepKey, REGSAM needed) {
    return Guarded([&] {
        RegistryTransaction transaction(Kind::Write);
        const RegistryKeyId parent = OpenedWith(transaction, key, needed);
        transaction.DeleteTree(ExistingKey(transaction, parent, subKey), keepKey);
        transaction.Commit();
        return ERROR_SUCCESS;
    });
}

// The A functions: names and text data between the ANSI code page and UTF-16.

bool IsText(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

std::u16string AnsiToWide(std::string_view ansi) {
    if (ansi.empty())
        return {};
    const int bytes = static_cast<int>(ansi.size());
    std::u16string wide(MultiByteToWideChar(CP_ACP, 0, ansi.data(), bytes, nullptr, 0), u'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), bytes, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string WideToAnsi(std::u16string_view wide) {
    if (wide.empty())
        return {};
    const int chars = static_cast<int>(wide.size());
    std::string ansi(
        WideCharToMultiByte(CP_ACP, 0, wide.data(), chars, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), chars, ansi.data(), static_cast<int>(ansi.size()),
                        nullptr, nullptr);
    return ansi;
}

std::u16string AnsiName(LPCSTR name) {
    return AnsiToWide(name != nullptr ? name : "");
}

// Text data as stored (UTF-16) from the bytes an A function was given.
std::vector<BYTE> StoredData(DWORD type, std::span<const BYTE> data) {
    if (!IsText(type))
        return {data.begin(), data.end()};
    const std::u16string wide =
        AnsiToWide({reinterpret_cast<const char*>(data.data()), data.size()});
    const auto* bytes = reinterpret_cast<const BYTE*>(wide.data());
    return {bytes, bytes + wide.size() * sizeof(char16_t)};
}

// Stored data as an A function hands it out: text in the ANSI code page.
std::vector<BYTE> AnsiData(DWORD type, std::vector<BYTE> data) {
    if (!IsText(type))
        return data;
    std::u16string wide(data.size() / sizeof(char16_t), u'\0');
    std::copy_n(data.begin(), wide.size() * sizeof(char16_t), reinterpret_cast<BYTE*>(wide.data()));
    const std::string ansi = WideToAnsi(wide);
    return {ansi.begin(), ansi.end()};
}

}  // namespace

LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM access,
                        SECURITY_ATTRIBUTES*, PHKEY result, LPDWORD disposition) try {
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    return Guarded([&] {
        RegistryTransaction transaction(Kind::Write);
        const OpenedKey parent = Opened(transaction, key);
        RegistryKeyId id = parent.id;
        bool created = false;
        for (const std::u16string_view name : PathNames(WideView(subKey))) {
            const std::optional<RegistryKeyId> existing = transaction.FindSubkey(id, name);
            created = !existing.has_value();
            Require(!created || (parent.access & KEY_CREATE_SUB_KEY) != 0, ERROR_ACCESS_DENIED);
            id = created ? transaction.CreateSubkey(id, name) : *existing;
        }
        transaction.Commit();
        *result = platform::AddKeyHandle({id, access});
        if (disposition != nullptr) {
            *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        }
        return ERROR_SUCCESS;
    });
}
EXPORT_GUARD(ERROR_NOT_ENOUGH_MEMORY)

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM access, PHKEY result) try {
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    return Guarded([&] {
        RegistryTransaction transaction(Kind::Read);
        const RegistryKeyId parent = Opened(transaction, key).id;
        *result =
            platform::AddKeyHandle({ExistingKey(transaction, parent, WideView(subKey)), access});
        return ERROR_SUCCESS;
    });
}
EXPORT_GUARD(ERROR_NOT_ENOUGH_MEMORY)

LSTATUS RegCloseKey(HKEY key) try {
    return platform::CloseKeyHandle(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
EXPORT_GUARD(ERROR_NOT_ENOUGH_MEMORY)

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD dataSize) try {
    if (!ValidDataParameters(reserved, data, dataSize))
        return ERROR_INVALID_PARAMETER;
    return Guarded([&] {
        const RegistryValue value = ReadValue(key, WideView(valueName));
        return CopyValue(value.type, value.data, type, data, dataSize);
    });
}
EXPORT_GUARD(ERROR_NOT_ENOUGH_MEMORY)

LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD dataSize) try {
    if (!ValidDataParameters(reserved, data, dataSize))
        return ERROR_INVALID_PARAMETER;
    return Guarded([&] {
        RegistryValue value = ReadValue(key, AnsiName(valueName));
        return CopyValue(value.type, AnsiData(value.type, std::move(value.data)), type, data,
                         dataSize);
    });
}
EXPORT_GUARD(ERROR_NOT_ENOUGH_MEMORY)

LSTATUS RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data,
                       DWORD dataSize) try {
    if (data == nullptr && dataSize != 0)
        return ERROR_INVALID_PARAMETER;
    return WriteValue(key, WideView(valueName), type, {data, dataSize});
}
EXPORT_GUARD(ERROR_NOT_ENOUGH_MEMORY)

LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data,
                       DWORD dataSize) try {
    if (data == nullptr && dataSize != 0)
        return ERROR_INVALID_PARAMETER;
    return WriteValue(key, AnsiName(valueName), type, StoredData(type, {data, dataSize}));
}
EXPORT_GUARD(ERROR_NOT_ENOUGH_MEMORY)

LSTATUS RegDeleteValueW(HKEY key, LPCWSTR valueName) try {
    return Guarded([&] {
        RegistryTransaction transaction(Kind::Write);
        const RegistryKeyId id = OpenedWith(transaction, key, KEY_SET_VALUE);
        Require(transaction.DeleteValue(id, WideView(valueName)), ERROR_FILE_NOT_FOUND);
        transaction.Commit();
        return ERROR_SUCCESS;
    });
}
EXPORT_GUARD(ERROR_NOT_ENOUGH_MEMORY)

LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR valueName, LPDWORD valueNameChars,
                      LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize) try {
    if (valueName == nullptr || valueNameChars == nullptr ||
        !ValidDataParameters(reserved, data, dataSize)) {
        return ERROR_INVALID_PARAMETER;
    }
    return Guarded([&] {
        RegistryTransaction transaction(Kind::Read);
        const std::optional<RegistryValue> value =
            transaction.ValueAt(OpenedWith(transaction, key, KEY_QUERY_VALUE), index);
        Require(value.has_value(), ERROR_NO_MORE_ITEMS);
        const LSTATUS named = CopyName(value->name, valueName, valueNameChars);
        return named != ERROR_SUCCESS ? named
                                      : CopyValue(value->type, value->data, type, data, dataSize);
    });
}
EXPORT_GUARD(ERROR_NOT_ENOUGH_MEMORY)

LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameChars, LPDWORD reserved,
                      LPWSTR className, LPDWORD classChars, FILETIME* lastWrite) try {
    if (name == nullptr || nameChars == nullptr || reserved != nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    return Guarded([&] {
        RegistryTransaction transaction(Kind::Read);
        const std::optional<platform::Subkey> subkey =
            transaction.SubkeyAt(OpenedWith(transaction, key, KEY_ENUMERATE_SUB_KEYS), index);
        Require(subkey.has_value(), ERROR_NO_MORE_ITEMS);
        Require(!subkey->damaged, ERROR_REGISTRY_CORRUPT);
        // Keys keep neither a class name nor a write time: both read as empty.
        if (className != nullptr && classChars != nullptr && *classChars > 0) {
            className[0] = u'\0';
            *classChars = 0;
        }
        if (lastWrite != nullptr)
            *lastWrite = {};
        return CopyName(subkey->name, name, nameChars);
    });
}
EXPORT_GUARD(ERROR_NOT_ENOUGH_MEMORY)

LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subKey) try {
    if (subKey == nullptr)
        return ERROR_INVALID_PARAMETER;
    return Guarded([&] {
        RegistryTransaction transaction(Kind::Write);
        const RegistryKeyId parent = Opened(transaction, key).id;
        const RegistryKeyId target = ExistingKey(transaction, parent, WideView(subKey));
        Require(!transaction.HasSubkeys(target), ERROR_ACCESS_DENIED);
        transaction.DeleteTree(target, false);
        transaction.Commit();
        return ERROR_SUCCESS;
    });
}
EXPORT_GUARD(ERROR_NOT_ENOUGH_MEMORY)

LSTATUS RegDeleteTreeW(HKEY key, LPCWSTR subKey) try {
    // Without a subkey the key's own values go too, which is a write through its handle.
    return subKey == nullptr ? DeleteTree(key, u"", true, KEY_SET_VALUE)
                             : DeleteTree(key, WideView(subKey), false, 0);
}
EXPORT_GUARD(ERROR_NOT_ENOUGH_MEMORY)
