#include "name_fields.h"

#include <algorithm>

#include <windows.h>

void CopyWideName32(WCHAR* field, std::u16string_view name) {
    const size_t length = std::min(name.size(), kNameFieldChars - 1);
    std::fill(std::copy_n(name.data(), length, field), field + kNameFieldChars, u'\0');
}

void CopyWideName32(WCHAR* field, const WCHAR* name) {
    CopyWideName32(field, std::u16string_view(name, wcsnlen(name, kNameFieldChars - 1)));
}

void WideToAnsiName32(CHAR* field, const WCHAR* name) {
    std::fill_n(field, kNameFieldChars, '\0');
    const int length = static_cast<int>(wcsnlen(name, kNameFieldChars - 1));
    WideCharToMultiByte(CP_ACP, 0, name, length, field, kNameFieldChars - 1, nullptr, nullptr);
    field[kNameFieldChars - 1] = '\0';
}
