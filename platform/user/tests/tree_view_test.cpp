// The tree view with an image list, and image lists themselves.
#include <commctrl.h>

#include <cstring>

#include <gmock/gmock.h>

#include <platform_test_controls.h>
#include <windows.h>

#include "window_driver.h"
#include "window_test_support.h"

using namespace testing_support;
using namespace user_tests;

namespace {

constexpr int kTreeId = 11630;

struct Selection {
    UINT code;
    UINT action;
    LPARAM oldParam;
    LPARAM newParam;
    bool operator==(const Selection&) const = default;
};
std::vector<Selection> selections;

LRESULT CALLBACK TreeParent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        const auto* change = reinterpret_cast<const NMTREEVIEWW*>(lParam);
        if (change->hdr.idFrom == kTreeId &&
            (change->hdr.code == TVN_SELCHANGINGW || change->hdr.code == TVN_SELCHANGEDW))
            selections.push_back(
                {change->hdr.code, change->action, change->itemOld.lParam, change->itemNew.lParam});
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// TVM_GETITEMRECT reads the item's handle from the start of the rectangle it fills.
bool GetItemRect(HWND tree, HTREEITEM item, BOOL textOnly, RECT& rect) {
    std::memcpy(&rect, &item, sizeof item);
    return SendMessageW(tree, TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(&rect)) != 0;
}

// A strip of `count` 16 x 16 images: image i is filled with colours[i], with a magenta corner.
HBITMAP MakeStrip(const std::vector<COLORREF>& colours) {
    const HDC screen = GetDC(nullptr);
    const HBITMAP strip = CreateCompatibleBitmap(screen, 16 * static_cast<int>(colours.size()), 16);
    const HDC memory = CreateCompatibleDC(screen);
    const HGDIOBJ previous = SelectObject(memory, strip);
    for (size_t i = 0; i < colours.size(); ++i) {
        const HBRUSH brush = CreateSolidBrush(colours[i]);
        const RECT image{static_cast<LONG>(16 * i), 0, static_cast<LONG>(16 * i + 16), 16};
        FillRect(memory, &image, brush);
        DeleteObject(brush);
        const HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
        const RECT corner{static_cast<LONG>(16 * i), 0, static_cast<LONG>(16 * i + 4), 4};
        FillRect(memory, &corner, magenta);
        DeleteObject(magenta);
    }
    SelectObject(memory, previous);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return strip;
}

class TreeViews : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterParentClass(u"TreeParent", TreeParent);
        parent_ = CreateWindowExW(0, u"TreeParent", u"areas", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40,
                                  40, 400, 300, nullptr, nullptr, nullptr, nullptr);
        tree_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, nullptr,
                                WS_CHILD | WS_VISIBLE | TVS_SHOWSELALWAYS, 10, 10, 200, 100,
                                parent_, reinterpret_cast<HMENU>(kTreeId), nullptr, nullptr);
    }

    // Ten items "Front area 1" ... "Front area 10", each with its index as parameter.
    std::vector<HTREEITEM> AddAreas() {
        std::vector<HTREEITEM> items;
        for (int i = 0; i < 10; ++i) {
            WCHAR text[32];
            wsprintfW(text, u"%ws %d", u"Front area", i + 1);
            TVINSERTSTRUCTW insert{};
            insert.hParent = TVI_ROOT;
            insert.hInsertAfter = TVI_LAST;
            insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
            insert.item.pszText = text;
            insert.item.lParam = i;
            insert.item.iImage = 0;
            insert.item.iSelectedImage = 1;
            items.push_back(reinterpret_cast<HTREEITEM>(
                SendMessageW(tree_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert))));
            text[0] = u'?';
        }
        return items;
    }

    HWND parent_ = nullptr;
    HWND tree_ = nullptr;
};

TEST_F(TreeViews, SelectionTellsTheParentBothItemsParameters) {
    const std::vector<HTREEITEM> items = AddAreas();
    ASSERT_EQ(SendMessageW(tree_, TVM_GETCOUNT, 0, 0), 10);
    WCHAR text[32] = {};
    TVITEMW item{};
    item.mask = TVIF_TEXT | TVIF_PARAM;
    item.hItem = items[9];
    item.pszText = text;
    item.cchTextMax = 32;
    ASSERT_TRUE(SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(std::u16string(text), u"Front area 10");
    EXPECT_EQ(item.lParam, 9);

    EXPECT_TRUE(
        SendMessageW(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(items[0])));
    EXPECT_TRUE(
        SendMessageW(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(items[3])));
    EXPECT_THAT(selections, ::testing::ElementsAre(Selection{TVN_SELCHANGINGW, TVC_UNKNOWN, 0, 0},
                                                   Selection{TVN_SELCHANGEDW, TVC_UNKNOWN, 0, 0},
                                                   Selection{TVN_SELCHANGINGW, TVC_UNKNOWN, 0, 3},
                                                   Selection{TVN_SELCHANGEDW, TVC_UNKNOWN, 0, 3}));
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageW(tree_, TVM_GETNEXTITEM, TVGN_CARET, 0)),
              items[3]);

    // A click on the second row selects its item, by the mouse.
    selections.clear();
    RECT row{};
    ASSERT_TRUE(GetItemRect(tree_, items[1], TRUE, row));
    ClickAt(tree_, {row.left + 5, (row.top + row.bottom) / 2});
    EXPECT_THAT(selections, ::testing::ElementsAre(Selection{TVN_SELCHANGINGW, TVC_BYMOUSE, 3, 1},
                                                   Selection{TVN_SELCHANGEDW, TVC_BYMOUSE, 3, 1}));
}

TEST_F(TreeViews, EnsureVisibleScrollsTheItemIntoTheWindow) {
    const std::vector<HTREEITEM> items = AddAreas();
    RECT row{};
    GetItemRect(tree_, items[9], FALSE, row);
    RECT client;
    GetClientRect(tree_, &client);
    EXPECT_GT(row.bottom, client.bottom);  // ten rows do not fit
    SendMessageW(tree_, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(items[9]));
    GetItemRect(tree_, items[9], FALSE, row);
    EXPECT_GE(row.top, 0);
    EXPECT_LE(row.bottom, client.bottom);
}

TEST_F(TreeViews, RowsShowTheirImageWithItsMaskedColourTransparent) {
    const HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR16 | ILC_MASK, 2, 0);
    const HBITMAP strip = MakeStrip({RGB(0, 128, 0), RGB(0, 0, 255)});
    EXPECT_EQ(ImageList_AddMasked(images, strip, RGB(255, 0, 255)), 0);
    EXPECT_EQ(ImageList_GetImageCount(images), 2);
    SendMessageW(tree_, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
    const std::vector<HTREEITEM> items = AddAreas();
    SendMessageW(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(items[0]));
    DispatchPending();
    RECT first{}, second{};
    GetItemRect(tree_, items[0], FALSE, first);
    GetItemRect(tree_, items[1], FALSE, second);
    const int imageTop = [&](const RECT& r) { return r.top + (r.bottom - r.top - 16) / 2; }(first);
    EXPECT_EQ(PixelAt(tree_, 10, imageTop + 10), RGB(0, 0, 255));  // selected: its selected image
    EXPECT_EQ(PixelAt(tree_, 1, imageTop + 1), GetSysColor(COLOR_WINDOW));  // masked corner
    const int secondTop = second.top + (second.bottom - second.top - 16) / 2;
    EXPECT_EQ(PixelAt(tree_, 10, secondTop + 10), RGB(0, 128, 0));
    ImageList_Destroy(images);
    DeleteObject(strip);
}

TEST(ImageLists, StripsAreCutIntoImagesAndBadCallsFail) {
    const HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR16, 4, 4);
    ASSERT_NE(images, nullptr);
    int cx = 0, cy = 0;
    EXPECT_TRUE(ImageList_GetIconSize(images, &cx, &cy));
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16);
    const HBITMAP strip = MakeStrip({RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9)});
    EXPECT_EQ(ImageList_Add(images, strip, nullptr), 0);
    EXPECT_EQ(ImageList_Add(images, strip, nullptr), 3);
    EXPECT_EQ(ImageList_GetImageCount(images), 6);
    EXPECT_TRUE(ImageList_Remove(images, 0));
    EXPECT_EQ(ImageList_GetImageCount(images), 5);
    EXPECT_FALSE(ImageList_Draw(images, 5, GetDC(nullptr), 0, 0, ILD_NORMAL));
    EXPECT_EQ(ImageList_Add(images, nullptr, nullptr), -1);
    EXPECT_TRUE(ImageList_Destroy(images));
    EXPECT_FALSE(ImageList_Destroy(images));
    EXPECT_EQ(ImageList_Create(0, 16, ILC_COLOR16, 1, 1), nullptr);
    DeleteObject(strip);
}

}  // namespace
