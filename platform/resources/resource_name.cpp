#include "resources/resource_name.h"

#include <charconv>

#include <platform_extensions.h>
#include <windows.h>

namespace platform::resources {
namespace {

constexpr WORD kOrdinalMarker = 0xFFFF;

// "#123" stands for the ordinal 123.
WORD OrdinalOfNumberSign(std::u16string_view id) {
    if (id.size() < 2 || id[0] != u'#')
        return 0;
    const std::string digits = Utf16ToUtf8(id.substr(1));
    unsigned value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    const bool whole = error == std::errc() && end == digits.data() + digits.size();
    return whole && value <= 0xFFFF ? static_cast<WORD>(value) : 0;
}

}  // namespace

NameOrOrdinal ReadNameOrOrdinal(ByteReader& reader) {
    ByteReader peek = reader;
    const WORD first = peek.Read<WORD>();
    if (first == kOrdinalMarker) {
        reader.Skip(sizeof(WORD));
        return {reader.Read<WORD>(), {}};
    }
    if (first == 0) {
        reader.Skip(sizeof(WORD));
        return {};
    }
    return {0, reader.ReadString()};
}

bool NamesResource(LPCWSTR id, const NameOrOrdinal& stored) {
    if (IS_INTRESOURCE(id))
        return stored.ordinal != 0 &&
               stored.ordinal == static_cast<WORD>(reinterpret_cast<ULONG_PTR>(id));
    const std::u16string_view text = WideView(id);
    if (const WORD ordinal = OrdinalOfNumberSign(text); ordinal != 0)
        return stored.ordinal == ordinal;
    return stored.ordinal == 0 && _wcsicmp(id, stored.name.c_str()) == 0;
}

}  // namespace platform::resources
