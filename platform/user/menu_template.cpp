// Menus from menu templates (MENU resources): a header of two WORDs (version 0 and the size of
// what follows it), then the items. An item is its flags, its id (not for an item that opens a
// submenu, whose items follow it) and its text; MF_END marks the last item of a level. An item
// without flags, id and text is a separator.
#include "user/menu_template.h"

#include <cstdint>
#include <cstring>
#include <string>

#include <platform_extensions.h>
#include <windows.h>

namespace {

// Submenus nest no deeper than this; a template that does is damaged.
constexpr int kMaxDepth = 16;

class TemplateReader {
public:
    TemplateReader(const BYTE* data, size_t size) : data_(data), left_(size) {}

    bool Word(WORD& value) {
        if (left_ < sizeof(WORD))
            return false;
        std::memcpy(&value, data_, sizeof(WORD));
        Skip(sizeof(WORD));
        return true;
    }

    bool Text(std::u16string& text) {
        text.clear();
        for (WORD c = 0; Word(c);) {
            if (c == 0)
                return true;
            text.push_back(static_cast<char16_t>(c));
        }
        return false;
    }

    bool Skip(size_t bytes) {
        if (left_ < bytes)
            return false;
        data_ += bytes;
        left_ -= bytes;
        return true;
    }

private:
    const BYTE* data_;
    size_t left_;
};

bool ReadItem(TemplateReader& reader, HMENU menu, int depth, bool& last);

bool ReadItems(TemplateReader& reader, HMENU menu, int depth) {
    if (depth > kMaxDepth)
        return false;
    for (bool last = false; !last;) {
        if (!ReadItem(reader, menu, depth, last))
            return false;
    }
    return true;
}

bool ReadItem(TemplateReader& reader, HMENU menu, int depth, bool& last) {
    WORD flags = 0, id = 0;
    std::u16string text;
    if (!reader.Word(flags))
        return false;
    last = (flags & MF_END) != 0;
    const UINT itemFlags = flags & ~static_cast<UINT>(MF_END);
    if (flags & MF_POPUP) {
        if (!reader.Text(text))
            return false;
        const HMENU submenu = CreatePopupMenu();
        AppendMenuW(menu, itemFlags, reinterpret_cast<UINT_PTR>(submenu), text.c_str());
        return ReadItems(reader, submenu, depth + 1);
    }
    if (!reader.Word(id) || !reader.Text(text))
        return false;
    if (itemFlags == 0 && id == 0 && text.empty())
        return AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    return AppendMenuW(menu, itemFlags, id, text.c_str());
}

}  // namespace

namespace platform::user {

HMENU ReadMenuTemplate(const BYTE* data, size_t size) {
    TemplateReader reader(data, size);
    WORD version = 0, headerSize = 0;
    if (!reader.Word(version) || !reader.Word(headerSize) || version != 0 ||
        !reader.Skip(headerSize))
        return platform::Fail<HMENU>(ERROR_INVALID_DATA);
    const HMENU menu = CreatePopupMenu();
    if (!ReadItems(reader, menu, 0)) {
        DestroyMenu(menu);
        return platform::Fail<HMENU>(ERROR_INVALID_DATA);
    }
    return menu;
}

}  // namespace platform::user

HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name) {
    const HRSRC resource = FindResourceW(instance, name, RT_MENU);
    if (!resource)
        return nullptr;
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(instance, resource)));
    return platform::user::ReadMenuTemplate(data, SizeofResource(instance, resource));
}

HMENU LoadMenuIndirectW(const void* menuTemplate) {
    if (!menuTemplate)
        return platform::Fail<HMENU>(ERROR_INVALID_PARAMETER);
    // A template in memory has no size of its own: it ends where its items say.
    return platform::user::ReadMenuTemplate(static_cast<const BYTE*>(menuTemplate), SIZE_MAX);
}
