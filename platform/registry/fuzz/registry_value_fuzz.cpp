// The registry's value reads with hostile stored values: the input is a value's type (its
// first byte) and data, stored byte-exact under a key of the test root, then read back through
// every reader of the layer with buffers too small, exact and large.
#include <cstdint>
#include <vector>

#include <platform_extensions.h>
#include <windows.h>

#include "registry/registry_values.h"
#include "temp_root.h"

namespace {

constexpr char16_t kKey[] = u"SOFTWARE\\Fuzz";
constexpr char16_t kValue[] = u"Value";

void QueryWide(HKEY key, DWORD bufferSize) {
    std::vector<BYTE> buffer(bufferSize);
    DWORD type = 0, size = bufferSize;
    RegQueryValueExW(key, kValue, nullptr, &type, buffer.data(), &size);
}

void QueryNarrow(HKEY key, DWORD bufferSize) {
    std::vector<BYTE> buffer(bufferSize);
    DWORD type = 0, size = bufferSize;
    RegQueryValueExA(key, "Value", nullptr, &type, buffer.data(), &size);
}

void Enumerate(HKEY key, DWORD bufferSize) {
    WCHAR name[16];
    DWORD nameChars = 16, type = 0, size = bufferSize;
    std::vector<BYTE> buffer(bufferSize);
    RegEnumValueW(key, 0, name, &nameChars, nullptr, &type, buffer.data(), &size);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    testing_support::TestRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const platform::RegKey key = platform::RegKey::Create(HKEY_CURRENT_USER, kKey);
    const DWORD type = data[0] % 12;
    const auto stored = static_cast<DWORD>(size - 1);
    RegSetValueExW(key.get(), kValue, 0, type, data + 1, stored);
    RegSetValueExA(key.get(), "Value", 0, type, data + 1, stored);
    for (const DWORD bufferSize : {DWORD{0}, DWORD{1}, DWORD{3}, stored, stored + 2, DWORD{4096}}) {
        QueryWide(key.get(), bufferSize);
        QueryNarrow(key.get(), bufferSize);
        Enumerate(key.get(), bufferSize);
    }
    platform::ReadRegString(key.get(), kValue);
    platform::ReadRegDword(key.get(), kValue);
    platform::ReadRegBinary(key.get(), kValue);
    return 0;
}
