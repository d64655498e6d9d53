#include "resources/dialog_template.h"

#include "resources/byte_reader.h"

namespace platform::resources {
namespace {

constexpr WORD kExtendedVersion = 1;
constexpr WORD kExtendedSignature = 0xFFFF;
constexpr DWORD kSetFontStyle = 0x40;  // DS_SETFONT

DialogFont ReadFont(ByteReader& reader) {
    DialogFont font{};
    font.pointSize = reader.Read<WORD>();
    font.weight = reader.Read<WORD>();
    font.italic = reader.Read<BYTE>();
    font.charset = reader.Read<BYTE>();
    font.typeface = reader.ReadString();
    return font;
}

DialogItem ReadItem(ByteReader& reader) {
    reader.AlignToDword();
    DialogItem item{};
    item.head = reader.Read<DialogItemHead>();
    item.windowClass = ReadNameOrOrdinal(reader);
    item.title = ReadNameOrOrdinal(reader);
    item.creationData = reader.ReadBytes(reader.Read<WORD>());
    return item;
}

}  // namespace

std::optional<DialogTemplate> ParseDialogTemplate(std::span<const BYTE> data) {
    // The version and signature come first and alone: a template given in memory has no known
    // size, so nothing more is read from one that is not an extended template.
    ByteReader signature(data);
    if (signature.Read<WORD>() != kExtendedVersion || signature.Read<WORD>() != kExtendedSignature)
        return std::nullopt;
    ByteReader reader(data);
    DialogTemplate dialog{};
    dialog.head = reader.Read<DialogTemplateHead>();
    dialog.menu = ReadNameOrOrdinal(reader);
    dialog.windowClass = ReadNameOrOrdinal(reader);
    dialog.title = reader.ReadString();
    if (dialog.head.style & kSetFontStyle)
        dialog.font = ReadFont(reader);
    for (WORD i = 0; i < dialog.head.itemCount && reader.Ok(); ++i) {
        dialog.items.push_back(ReadItem(reader));
    }
    if (!reader.Ok())
        return std::nullopt;
    return dialog;
}

}  // namespace platform::resources
