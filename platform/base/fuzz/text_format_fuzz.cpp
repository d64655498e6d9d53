// The formatter with hostile formats: the input is a format, used as a narrow and as a wide
// one, with arguments that every conversion can read (one terminated text, as a pointer and as
// numbers) into outputs of 64 characters and into wsprintf's 1024.
#include <cstdint>
#include <string>

#include <strsafe.h>
#include <windows.h>

namespace {

constexpr size_t kMostConversions = 16;
const char16_t kText[] = u"card";  // a terminated text read narrow or wide

// Every '%' and '*' reads an argument; more than are passed would read what was never given.
template <typename Ch>
bool FitsTheArguments(const std::basic_string<Ch>& format) {
    size_t reads = 0;
    for (const Ch c : format)
        reads += c == '%' || c == '*';
    return reads <= kMostConversions;
}

#define SIXTEEN_TEXTS                                                                          \
    kText, kText, kText, kText, kText, kText, kText, kText, kText, kText, kText, kText, kText, \
        kText, kText, kText

template <typename Ch>
void FormatAll(const Ch* format) {
    Ch small[64];
    Ch large[1024];
    if constexpr (sizeof(Ch) == 1) {
        _snprintf(small, 64, format, SIXTEEN_TEXTS);
        StringCchPrintfA(small, 64, format, SIXTEEN_TEXTS);
        wsprintfA(large, format, SIXTEEN_TEXTS);
    } else {
        _snwprintf(small, 64, format, SIXTEEN_TEXTS);
        StringCchPrintfW(small, 64, format, SIXTEEN_TEXTS);
        wsprintfW(large, format, SIXTEEN_TEXTS);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string narrow(reinterpret_cast<const char*>(data), size);
    std::u16string wide;
    for (size_t i = 0; i + 1 < size; i += 2)
        wide += static_cast<char16_t>(data[i] | data[i + 1] << 8);
    if (FitsTheArguments(narrow))
        FormatAll(narrow.c_str());
    if (FitsTheArguments(wide))
        FormatAll(wide.c_str());
    return 0;
}
