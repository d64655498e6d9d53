#include "resources/res_format.h"

#include "resources/byte_reader.h"

namespace platform::resources {
namespace {

struct SizeFields {
    DWORD dataSize;
    DWORD headerSize;
};

std::optional<ResEntry> ReadEntry(std::span<const BYTE> image, size_t start) {
    ByteReader reader(image, start);
    const auto sizes = reader.Read<SizeFields>();
    ResEntry entry{};
    entry.type = ReadNameOrOrdinal(reader);
    entry.name = ReadNameOrOrdinal(reader);
    reader.AlignToDword();
    entry.language = reader.Read<ResourceHeaderTail>().languageId;
    const bool headerFits = reader.Ok() && sizes.headerSize % 4 == 0 &&
                            sizes.headerSize >= reader.Offset() - start &&
                            sizes.headerSize <= image.size() - start;
    if (!headerFits || sizes.dataSize > image.size() - start - sizes.headerSize)
        return std::nullopt;
    entry.header = image.data() + start;
    entry.data = image.subspan(start + sizes.headerSize, sizes.dataSize);
    return entry;
}

bool IsEmptyEntry(const ResEntry& entry) {
    return entry.type.ordinal == 0 && entry.type.name.empty();
}

}  // namespace

ResEntries ReadResEntries(std::span<const BYTE> image) {
    ResEntries result;
    size_t offset = 0;
    while (offset < image.size()) {
        const std::optional<ResEntry> entry = ReadEntry(image, offset);
        if (!entry) {
            result.damagedAt = offset;
            break;
        }
        if (!IsEmptyEntry(*entry))
            result.entries.push_back(*entry);
        const size_t end =
            static_cast<size_t>(entry->data.data() - image.data()) + entry->data.size();
        offset = end + (4 - end % 4) % 4;
    }
    return result;
}

}  // namespace platform::resources
