// Context menus from MENU resources, as the notification-area icon's window loads them: the
// resource compiled into this program, and templates in memory for damaged ones.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <windows.h>

namespace {

// One menu item as read back: its text, its id and whether it opens a submenu.
struct Item {
    std::u16string text;
    UINT id;
    bool opensSubmenu;
};

std::vector<Item> ItemsOf(HMENU menu) {
    std::vector<Item> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        // Text past 63 characters would be cut, and these texts are shorter.
        WCHAR text[64] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        // GetMenuItemID gives -1 for an item that opens a submenu, which is why popups are
        // expected with static_cast<UINT>(-1).
        items.push_back({text, GetMenuItemID(menu, i), GetSubMenu(menu, i) != nullptr});
    }
    return items;
}

bool operator==(const Item& a, const Item& b) {
    return a.text == b.text && a.id == b.id && a.opensSubmenu == b.opensSubmenu;
}

TEST(TrayMenu, AMenuResourceLoadsWithItsSubmenus) {
    // The menu is looked up in this program's own module.
    const HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(129));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 1);
    const HMENU tray = GetSubMenu(menu, 0);
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(ItemsOf(menu), (std::vector<Item>{{u"Tray", static_cast<UINT>(-1), true}}));
    // The separator reads back as empty text with id 0.
    EXPECT_EQ(ItemsOf(tray), (std::vector<Item>{{u"&Open....", 32771, false},
                                                {u"&Items", static_cast<UINT>(-1), true},
                                                {u"", 0, false},
                                                {u"&About....", 32776, false},
                                                {u"E&xit", 32777, false}}));
    EXPECT_EQ(ItemsOf(GetSubMenu(tray, 1)),
              (std::vector<Item>{{u"Item &1", 32772, false}, {u"Item &2", 32773, false}}));
    // The flags of the template stay with the items.
    EXPECT_EQ(EnableMenuItem(tray, 32776, MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
    // Position 0 is a plain command and 9 is past the end, so neither has a submenu.
    EXPECT_EQ(GetSubMenu(tray, 0), nullptr);
    EXPECT_EQ(GetSubMenu(tray, 9), nullptr);

    // The menu goes with its submenus.
    const HMENU items = GetSubMenu(tray, 1);
    // Destroying the top menu also destroys tray and items, so their counts then fail with -1.
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_EQ(GetMenuItemCount(tray), -1);
    EXPECT_EQ(GetMenuItemCount(items), -1);
    // An id with no MENU resource gives null.
    EXPECT_EQ(LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(130)), nullptr);
}

TEST(TrayMenu, DamagedTemplatesAreRefused) {
    // "A" 1 (the last item), as WORDs.
    const std::vector<WORD> good = {0, 0, MF_END, 1, u'A', 0};
    // A header of version 1 with offset 4, followed by an item in the standard layout.
    std::vector<WORD> extended = {1, 4, 0, 0, MF_END, 1, u'A', 0};
    std::vector<WORD> deep = {0, 0};
    // Forty popups, each nested in the one before, with a single command at the bottom.
    for (int i = 0; i < 40; ++i)
        deep.insert(deep.end(), {MF_POPUP | MF_END, u'P', 0});
    deep.insert(deep.end(), {MF_END, 1, u'A', 0});

    const HMENU menu = LoadMenuIndirectW(good.data());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(ItemsOf(menu), (std::vector<Item>{{u"A", 1, false}}));
    for (const std::vector<WORD>* damaged : {&extended, &deep}) {
        SetLastError(0);
        EXPECT_EQ(LoadMenuIndirectW(damaged->data()), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    }
    // A null template also gives null.
    EXPECT_EQ(LoadMenuIndirectW(nullptr), nullptr);
}

}  // namespace
