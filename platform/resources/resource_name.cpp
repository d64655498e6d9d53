#include "resources/resource_name.h"

#include <charconv>
#include <cwctype>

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

ResourceKey KeyOf(const NameOrOrdinal& stored) {
    ResourceKey key{stored.ordinal, stored.name};
    for (char16_t& c : key.lowered)
        c = towlower(c);
    return key;
}

std::optional<ResourceKey> KeyOf(LPCWSTR id) {
    if (IS_INTRESOURCE(id)) {
        const auto ordinal = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(id));
        return ordinal != 0 ? std::optional(ResourceKey{ordinal, {}}) : std::nullopt;
    }
    const std::u16string_view text = WideView(id);
    if (const WORD ordinal = OrdinalOfNumberSign(text); ordinal != 0)
        return ResourceKey{ordinal, {}};
    return KeyOf(NameOrOrdinal{0, std::u16string(text)});
}

}  // namespace platform::resources
