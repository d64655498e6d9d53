#include "resources/string_block.h"

#include "resources/byte_reader.h"

namespace platform::resources {

std::optional<CountedString> StringInBlock(std::span<const BYTE> block, UINT id) {
    ByteReader reader(block);
    for (UINT skipped = 0; skipped < id % 16; ++skipped)
        reader.Skip(reader.Read<WORD>() * sizeof(WCHAR));
    const WORD length = reader.Read<WORD>();
    const std::span<const BYTE> text = reader.ReadBytes(length * sizeof(WCHAR));
    if (!reader.Ok() || length == 0)
        return std::nullopt;
    return CountedString{reinterpret_cast<const WCHAR*>(text.data()), length};
}

}  // namespace platform::resources
