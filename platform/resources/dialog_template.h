// Extended dialog templates (DLGTEMPLATEEX and its DLGITEMTEMPLATEEX items), as the dialog
// manager builds windows from them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include <windows.h>

#include "resources/resource_name.h"

namespace platform::resources {

// The fixed fields at the start of the template and of each item.
#pragma pack(push, 1)
struct DialogTemplateHead {
    WORD version;    // 1
    WORD signature;  // 0xFFFF
    DWORD helpId;
    DWORD exStyle;
    DWORD style;
    WORD itemCount;
    SHORT x, y, cx, cy;
};
struct DialogItemHead {
    DWORD helpId;
    DWORD exStyle;
    DWORD style;
    SHORT x, y, cx, cy;
    DWORD id;
};
#pragma pack(pop)
static_assert(sizeof(DialogTemplateHead) == 26 && offsetof(DialogTemplateHead, itemCount) == 16);
static_assert(sizeof(DialogItemHead) == 24 && offsetof(DialogItemHead, id) == 20);

struct DialogFont {
    WORD pointSize;
    WORD weight;
    BYTE italic;
    BYTE charset;
    std::u16string typeface;
};

struct DialogItem {
    DialogItemHead head;
    NameOrOrdinal windowClass;  // an ordinal is a predefined class: 0x80 button, 0x81 edit, ...
    NameOrOrdinal title;
    std::span<const BYTE> creationData;
};

struct DialogTemplate {
    DialogTemplateHead head;
    NameOrOrdinal menu;
    NameOrOrdinal windowClass;
    std::u16string title;
    std::optional<DialogFont> font;  // present with the DS_SETFONT style
    std::vector<DialogItem> items;
};

// Nothing when `data` is not a whole extended template.
std::optional<DialogTemplate> ParseDialogTemplate(std::span<const BYTE> data);

}  // namespace platform::resources
