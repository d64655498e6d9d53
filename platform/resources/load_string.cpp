#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include <platform_extensions.h>
#include <windows.h>

#include "resources/string_block.h"

namespace {

std::optional<platform::resources::CountedString> FindString(HINSTANCE instance, UINT id) {
    const HRSRC block = FindResourceW(
        instance, MAKEINTRESOURCEW(platform::resources::StringBlockOf(id)), RT_STRING);
    if (block == nullptr)
        return std::nullopt;
    const auto* data = static_cast<const BYTE*>(LoadResource(instance, block));
    const auto found =
        platform::resources::StringInBlock({data, SizeofResource(instance, block)}, id);
    if (!found)
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return found;
}

// The string in the ANSI code page, cut to `maxBytes` without splitting a UTF-8 sequence.
std::string AnsiText(const platform::resources::CountedString& text, size_t maxBytes) {
    const int length = static_cast<int>(text.length);
    std::string ansi(
        WideCharToMultiByte(CP_ACP, 0, text.text, length, nullptr, 0, nullptr, nullptr), 0);
    WideCharToMultiByte(CP_ACP, 0, text.text, length, ansi.data(), static_cast<int>(ansi.size()),
                        nullptr, nullptr);
    size_t cut = std::min(ansi.size(), maxBytes);
    if (GetACP() == CP_UTF8) {
        while (cut > 0 && cut < ansi.size() && (ansi[cut] & 0xC0) == 0x80)
            --cut;
    }
    return ansi.substr(0, cut);
}

}  // namespace

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferMax) try {
    if (buffer == nullptr || bufferMax < 0)
        return platform::Fail(ERROR_INVALID_PARAMETER, 0);
    const auto found = FindString(instance, id);
    if (bufferMax == 0) {
        const WCHAR* text = found ? found->text : nullptr;
        std::memcpy(buffer, &text, sizeof(text));
        return found ? static_cast<int>(found->length) : 0;
    }
    const size_t copied = found ? std::min(found->length, static_cast<size_t>(bufferMax) - 1) : 0;
    if (found)
        std::copy_n(found->text, copied, buffer);
    buffer[copied] = 0;
    return static_cast<int>(copied);
}
EXPORT_GUARD(0)

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax) try {
    if (buffer == nullptr || bufferMax <= 0)
        return platform::Fail(ERROR_INVALID_PARAMETER, 0);
    const auto found = FindString(instance, id);
    const std::string text =
        found ? AnsiText(*found, static_cast<size_t>(bufferMax) - 1) : std::string();
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    return static_cast<int>(text.size());
}
EXPORT_GUARD(0)
