// Menus as a list of items: popup menus (an item that opens a submenu keeps the submenu's
// handle as its id) and each window's system menu, which starts with the items the window's
// styles allow (Restore, Move, Size, Minimize, Maximize, Close).
#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <platform_extensions.h>
#include <windows.h>

#include "base/handle_table.h"
#include "user/copy_text.h"
#include "user/window.h"

namespace {

struct MenuItem {
    UINT flags = 0;
    UINT_PTR id = 0;
    std::u16string text;
};

struct Menu {
    std::vector<MenuItem> items;
};

// The items of every menu are guarded by WindowLock().
platform::HandleTable<Menu>& Menus() {
    static platform::HandleTable<Menu> menus;
    return menus;
}

Menu* Find(HMENU menu) {
    return Menus().Find(menu).get();
}

HMENU MakeMenu() {
    return static_cast<HMENU>(Menus().Add(std::make_shared<Menu>()));
}

// The item's index for MF_BYPOSITION or MF_BYCOMMAND; -1 when there is none.
int IndexOf(const Menu& menu, UINT item, UINT flags) {
    if (flags & MF_BYPOSITION)
        return item < menu.items.size() ? static_cast<int>(item) : -1;
    for (size_t i = 0; i < menu.items.size(); ++i) {
        if (!(menu.items[i].flags & MF_SEPARATOR) && menu.items[i].id == item)
            return static_cast<int>(i);
    }
    return -1;
}

MenuItem MakeItem(UINT flags, UINT_PTR id, LPCWSTR text) {
    MenuItem item{
        flags & ~static_cast<UINT>(MF_BYPOSITION | MF_APPEND | MF_CHANGE | MF_DELETE | MF_REMOVE),
        id,
        {}};
    if (!(flags & MF_SEPARATOR) && text)
        item.text = text;
    return item;
}

void FillSystemMenu(Menu& menu, DWORD style) {
    const auto grayedUnless = [](bool allowed) -> UINT { return allowed ? MF_ENABLED : MF_GRAYED; };
    menu.items = {
        {grayedUnless((style & (WS_MINIMIZE | WS_MAXIMIZE)) != 0), SC_RESTORE, u"&Restore"},
        {MF_ENABLED, SC_MOVE, u"&Move"},
        {grayedUnless((style & WS_THICKFRAME) != 0), SC_SIZE, u"&Size"},
        {grayedUnless((style & WS_MINIMIZEBOX) != 0), SC_MINIMIZE, u"Mi&nimize"},
        {grayedUnless((style & WS_MAXIMIZEBOX) != 0), SC_MAXIMIZE, u"Ma&ximize"},
        {MF_SEPARATOR, 0, {}},
        {MF_ENABLED, SC_CLOSE, u"&Close\tAlt+F4"},
    };
}

}  // namespace

using platform::user::CopyText;
using platform::user::WindowLock;

HMENU CreatePopupMenu() {
    std::lock_guard lock(WindowLock());
    return MakeMenu();
}

BOOL DestroyMenu(HMENU menu) {
    std::shared_ptr<Menu> removed;
    {
        std::lock_guard lock(WindowLock());
        removed = Menus().Remove(menu);
    }
    if (!removed)
        return platform::Fail(ERROR_INVALID_MENU_HANDLE);
    for (const MenuItem& item : removed->items) {
        if (item.flags & MF_POPUP)
            DestroyMenu(reinterpret_cast<HMENU>(item.id));
    }
    return TRUE;
}

HMENU GetSubMenu(HMENU handle, int position) {
    std::lock_guard lock(WindowLock());
    const Menu* menu = Find(handle);
    if (!menu || position < 0 || static_cast<size_t>(position) >= menu->items.size())
        return nullptr;
    const MenuItem& item = menu->items[static_cast<size_t>(position)];
    return (item.flags & MF_POPUP) ? reinterpret_cast<HMENU>(item.id) : nullptr;
}

// A window's copy of the system menu, made on first use; `revert` goes back to the standard one.
HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    const auto window = platform::user::FindWindowObject(hwnd);
    if (!window)
        return nullptr;
    std::lock_guard lock(WindowLock());
    HMENU& menu = window->systemMenu;
    if (!menu || !Find(menu)) {
        menu = MakeMenu();
        FillSystemMenu(*Find(menu), window->style);
    } else if (revert) {
        FillSystemMenu(*Find(menu), window->style);
        return nullptr;
    }
    return revert ? nullptr : menu;
}

BOOL InsertMenuW(HMENU handle, UINT position, UINT flags, UINT_PTR idNewItem, LPCWSTR text) {
    std::lock_guard lock(WindowLock());
    Menu* menu = Find(handle);
    if (!menu)
        return platform::Fail(ERROR_INVALID_MENU_HANDLE);
    int at = static_cast<int>(menu->items.size());
    if (position != static_cast<UINT>(-1)) {
        at = IndexOf(*menu, position, flags);
        if (at < 0 && (flags & MF_BYPOSITION) && position >= menu->items.size())
            at = static_cast<int>(menu->items.size());  // past the end appends
        if (at < 0)
            return platform::Fail(ERROR_MENU_ITEM_NOT_FOUND);
    }
    menu->items.insert(menu->items.begin() + at, MakeItem(flags, idNewItem, text));
    return TRUE;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCWSTR text) {
    return InsertMenuW(menu, static_cast<UINT>(-1), flags | MF_BYPOSITION, idNewItem, text);
}

BOOL RemoveMenu(HMENU handle, UINT position, UINT flags) {
    std::lock_guard lock(WindowLock());
    Menu* menu = Find(handle);
    if (!menu)
        return platform::Fail(ERROR_INVALID_MENU_HANDLE);
    const int at = IndexOf(*menu, position, flags);
    if (at < 0)
        return platform::Fail(ERROR_MENU_ITEM_NOT_FOUND);
    menu->items.erase(menu->items.begin() + at);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    return RemoveMenu(menu, position, flags);
}

BOOL EnableMenuItem(HMENU handle, UINT idEnableItem, UINT enable) {
    std::lock_guard lock(WindowLock());
    Menu* menu = Find(handle);
    if (!menu)
        return -1;
    const int at = IndexOf(*menu, idEnableItem, enable);
    if (at < 0)
        return -1;
    UINT& itemFlags = menu->items[static_cast<size_t>(at)].flags;
    const UINT previous = itemFlags & (MF_GRAYED | MF_DISABLED);
    itemFlags = (itemFlags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return static_cast<BOOL>(previous);
}

int GetMenuItemCount(HMENU handle) {
    std::lock_guard lock(WindowLock());
    const Menu* menu = Find(handle);
    if (!menu)
        return platform::Fail(ERROR_INVALID_MENU_HANDLE, -1);
    return static_cast<int>(menu->items.size());
}

UINT GetMenuItemID(HMENU handle, int position) {
    std::lock_guard lock(WindowLock());
    const Menu* menu = Find(handle);
    if (!menu || position < 0 || static_cast<size_t>(position) >= menu->items.size())
        return static_cast<UINT>(-1);
    const MenuItem& item = menu->items[static_cast<size_t>(position)];
    if (item.flags & MF_POPUP)
        return static_cast<UINT>(-1);
    return (item.flags & MF_SEPARATOR) ? 0 : static_cast<UINT>(item.id);
}

int GetMenuStringW(HMENU handle, UINT item, LPWSTR text, int maxCount, UINT flags) {
    std::lock_guard lock(WindowLock());
    const Menu* menu = Find(handle);
    const int at = menu ? IndexOf(*menu, item, flags) : -1;
    if (at < 0)
        return 0;
    const std::u16string& label = menu->items[static_cast<size_t>(at)].text;
    if (!text || maxCount <= 0)
        return static_cast<int>(label.size());
    return static_cast<int>(CopyText(label, text, static_cast<size_t>(maxCount)));
}
