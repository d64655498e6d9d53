// The registry functions: they check what they are given, send the request to the engine and
// hand its answer out the system's way (sizes, terminators, the ANSI code page).
#include <algorithm>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <platform_extensions.h>
#include <windows.h>

#include "registry/registry_requests.h"
#include "service/requests.h"

using namespace platform;
using platform::service::BadMessage;
using platform::service::Message;
using platform::service::MessageReader;
using platform::service::MessageWriter;
using platform::service::OptionalText;

namespace {

// Makes the request and, when it succeeds, lets `take` read its results; the request's status.
template <typename Take>
LSTATUS Request(uint32_t request, MessageWriter arguments, const Take& take) {
    try {
        platform::service::Reply reply = platform::service::Call(request, std::move(arguments));
        if (!reply.Succeeded())
            return static_cast<LSTATUS>(reply.Status());
        return take(reply.Results());
    } catch (const BadMessage&) {
        return ERROR_INVALID_DATA;
    } catch (const std::bad_alloc&) {
        return ERROR_OUTOFMEMORY;
    }
}

LSTATUS Request(uint32_t request, MessageWriter arguments) {
    return Request(request, std::move(arguments), [](MessageReader&) { return ERROR_SUCCESS; });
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

struct Value {
    std::u16string name;
    DWORD type;
    std::vector<BYTE> data;
};

Value ReadValue(MessageReader& results) {
    Value value;
    value.name = results.Text();
    value.type = results.Number();
    const std::span<const BYTE> data = results.Block();
    value.data.assign(data.begin(), data.end());
    return value;
}

LSTATUS QueryValue(HKEY key, std::u16string_view name, Value& value) {
    return Request(kRegQueryValue, Message(key, name), [&](MessageReader& results) {
        value = ReadValue(results);
        return ERROR_SUCCESS;
    });
}

LSTATUS SetValue(HKEY key, std::u16string_view name, DWORD type, std::span<const BYTE> data) {
    return Request(kRegSetValue, Message(key, name, type, data));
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
    return Request(kRegCreateKey, Message(key, WideView(subKey), access),
                   [&](MessageReader& results) {
                       *result = static_cast<HKEY>(results.Handle());
                       const DWORD made = results.Number();
                       if (disposition != nullptr)
                           *disposition = made;
                       return ERROR_SUCCESS;
                   });
}
EXPORT_GUARD(ERROR_NOT_ENOUGH_MEMORY)

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM access, PHKEY result) try {
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    return Request(kRegOpenKey, Message(key, WideView(subKey), access),
                   [&](MessageReader& results) {
                       *result = static_cast<HKEY>(results.Handle());
                       return ERROR_SUCCESS;
                   });
}
EXPORT_GUARD(ERROR_NOT_ENOUGH_MEMORY)

LSTATUS RegCloseKey(HKEY key) try { return Request(kRegCloseKey, Message(key)); }
EXPORT_GUARD(ERROR_NOT_ENOUGH_MEMORY)

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD dataSize) try {
    if (!ValidDataParameters(reserved, data, dataSize))
        return ERROR_INVALID_PARAMETER;
    Value value;
    const LSTATUS status = QueryValue(key, WideView(valueName), value);
    return status != ERROR_SUCCESS ? status
                                   : CopyValue(value.type, value.data, type, data, dataSize);
}
EXPORT_GUARD(ERROR_NOT_ENOUGH_MEMORY)

LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD dataSize) try {
    if (!ValidDataParameters(reserved, data, dataSize))
        return ERROR_INVALID_PARAMETER;
    Value value;
    const LSTATUS status = QueryValue(key, AnsiName(valueName), value);
    if (status != ERROR_SUCCESS)
        return status;
    return CopyValue(value.type, AnsiData(value.type, std::move(value.data)), type, data, dataSize);
}
EXPORT_GUARD(ERROR_NOT_ENOUGH_MEMORY)

LSTATUS RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data,
                       DWORD dataSize) try {
    if (data == nullptr && dataSize != 0)
        return ERROR_INVALID_PARAMETER;
    return SetValue(key, WideView(valueName), type, {data, dataSize});
}
EXPORT_GUARD(ERROR_NOT_ENOUGH_MEMORY)

LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data,
                       DWORD dataSize) try {
    if (data == nullptr && dataSize != 0)
        return ERROR_INVALID_PARAMETER;
    return SetValue(key, AnsiName(valueName), type, StoredData(type, {data, dataSize}));
}
EXPORT_GUARD(ERROR_NOT_ENOUGH_MEMORY)

LSTATUS RegDeleteValueW(HKEY key, LPCWSTR valueName) try {
    return Request(kRegDeleteValue, Message(key, WideView(valueName)));
}
EXPORT_GUARD(ERROR_NOT_ENOUGH_MEMORY)

LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR valueName, LPDWORD valueNameChars,
                      LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize) try {
    if (valueName == nullptr || valueNameChars == nullptr ||
        !ValidDataParameters(reserved, data, dataSize)) {
        return ERROR_INVALID_PARAMETER;
    }
    return Request(kRegEnumValue, Message(key, index), [&](MessageReader& results) {
        const Value value = ReadValue(results);
        const LSTATUS named = CopyName(value.name, valueName, valueNameChars);
        return named != ERROR_SUCCESS ? named
                                      : CopyValue(value.type, value.data, type, data, dataSize);
    });
}
EXPORT_GUARD(ERROR_NOT_ENOUGH_MEMORY)

LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameChars, LPDWORD reserved,
                      LPWSTR className, LPDWORD classChars, FILETIME* lastWrite) try {
    if (name == nullptr || nameChars == nullptr || reserved != nullptr)
        return ERROR_INVALID_PARAMETER;
    return Request(kRegEnumKey, Message(key, index), [&](MessageReader& results) {
        // Keys keep neither a class name nor a write time: both read as empty.
        if (className != nullptr && classChars != nullptr && *classChars > 0) {
            className[0] = u'\0';
            *classChars = 0;
        }
        if (lastWrite != nullptr)
            *lastWrite = {};
        return CopyName(results.Text(), name, nameChars);
    });
}
EXPORT_GUARD(ERROR_NOT_ENOUGH_MEMORY)

LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subKey) try {
    if (subKey == nullptr)
        return ERROR_INVALID_PARAMETER;
    return Request(kRegDeleteKey, Message(key, WideView(subKey)));
}
EXPORT_GUARD(ERROR_NOT_ENOUGH_MEMORY)

LSTATUS RegDeleteTreeW(HKEY key, LPCWSTR subKey) try {
    return Request(kRegDeleteTree, Message(key, OptionalText{subKey}));
}
EXPORT_GUARD(ERROR_NOT_ENOUGH_MEMORY)
