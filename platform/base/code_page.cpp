#include <atomic>
#include <cstdlib>
#include <string>

#include <platform_extensions.h>
#include <platform_test_controls.h>
#include <windows.h>

namespace {

// Windows-1252 at 0x80-0x9F; the rest of the code page is Latin-1.
constexpr char16_t k1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

UINT InitialCodePage() {
    const char* setting = std::getenv("PLATFORM_ACP");
    return setting != nullptr ? static_cast<UINT>(std::strtoul(setting, nullptr, 10)) : CP_1252;
}

std::atomic<UINT>& AnsiCodePage() {
    static std::atomic<UINT> codePage{InitialCodePage()};
    return codePage;
}

UINT Resolve(UINT codePage) {
    return (codePage == CP_ACP || codePage == CP_OEMCP) ? GetACP() : codePage;
}

bool Supported(UINT codePage) {
    return codePage == CP_1252 || codePage == CP_UTF8;
}

char16_t From1252(unsigned char byte) {
    return (byte >= 0x80 && byte < 0xA0) ? k1252High[byte - 0x80] : byte;
}

// The 1252 byte of a character, or -1 when the code page cannot show it.
int To1252(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i) {
        if (k1252High[i] == c)
            return 0x80 + i;
    }
    return -1;
}

std::u16string Decode(UINT codePage, std::string_view bytes) {
    if (codePage == CP_UTF8)
        return platform::Utf8ToUtf16(bytes);
    std::u16string out;
    out.reserve(bytes.size());
    for (unsigned char byte : bytes)
        out += From1252(byte);
    return out;
}

std::string Encode(UINT codePage, std::u16string_view text, char fallback, bool& usedDefault) {
    if (codePage == CP_UTF8)
        return platform::Utf16ToUtf8(text);
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        const int byte = To1252(c);
        usedDefault = usedDefault || byte < 0;
        out += byte < 0 ? fallback : static_cast<char>(byte);
    }
    return out;
}

// Copies a converted text out with the counting rules of the conversion functions.
template <typename Ch>
int CopyOut(const std::basic_string<Ch>& text, Ch* dest, int destSize) {
    if (destSize == 0)
        return static_cast<int>(text.size());
    if (dest == nullptr || destSize < static_cast<int>(text.size()))
        return platform::Fail(ERROR_INSUFFICIENT_BUFFER, 0);
    text.copy(dest, text.size());
    return static_cast<int>(text.size());
}

}  // namespace

UINT GetACP() {
    return AnsiCodePage().load();
}

namespace platform {
void SetAnsiCodePage(UINT codePage) {
    AnsiCodePage().store(codePage);
}
}  // namespace platform

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR src, int srcBytes, LPWSTR dest,
                        int destChars) try {
    codePage = Resolve(codePage);
    if (src == nullptr || srcBytes == 0 || destChars < 0 || !Supported(codePage))
        return platform::Fail(ERROR_INVALID_PARAMETER, 0);
    const size_t length = srcBytes < 0 ? std::char_traits<char>::length(src) + 1 : srcBytes;
    return CopyOut(Decode(codePage, std::string_view(src, length)), dest, destChars);
}
EXPORT_GUARD(0)

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR src, int srcChars, LPSTR dest, int destBytes,
                        LPCSTR defaultChar, LPBOOL usedDefault) try {
    codePage = Resolve(codePage);
    if (src == nullptr || srcChars == 0 || destBytes < 0 || !Supported(codePage) ||
        (codePage == CP_UTF8 && (defaultChar != nullptr || usedDefault != nullptr))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const size_t length = srcChars < 0 ? std::char_traits<char16_t>::length(src) + 1 : srcChars;
    bool defaulted = false;
    const std::string text = Encode(codePage, std::u16string_view(src, length),
                                    defaultChar != nullptr ? *defaultChar : '?', defaulted);
    if (usedDefault != nullptr)
        *usedDefault = defaulted ? TRUE : FALSE;
    return CopyOut(text, dest, destBytes);
}
EXPORT_GUARD(0)
