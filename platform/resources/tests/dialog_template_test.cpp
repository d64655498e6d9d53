#include "resources/dialog_template.h"

#include <vector>

#include <gtest/gtest.h>

#include "resource_bytes.h"
#include "test_resource_ids.h"

namespace {

using platform::resources::NameOrOrdinal;
using platform::resources::ParseDialogTemplate;

TEST(DialogTemplate, ReadsCaptionFontAndControlsInOrder) {
    const auto dialog = ParseDialogTemplate(ResourceBytes(IDD_SAMPLE, RT_DIALOG));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->head.style, 0x80C80040u) << "FONT adds DS_SETFONT";
    EXPECT_EQ(dialog->head.exStyle, 1u);
    EXPECT_EQ(dialog->head.x, 10);
    EXPECT_EQ(dialog->head.y, 20);
    EXPECT_EQ(dialog->head.cx, 220);
    EXPECT_EQ(dialog->head.cy, 120);
    EXPECT_EQ(dialog->menu, NameOrOrdinal{});
    EXPECT_EQ(dialog->windowClass, NameOrOrdinal{});
    EXPECT_EQ(dialog->title, u"Sample dialog");
    ASSERT_TRUE(dialog->font);
    EXPECT_EQ(dialog->font->pointSize, 8);
    EXPECT_EQ(dialog->font->weight, 700);
    EXPECT_EQ(dialog->font->italic, 1);
    EXPECT_EQ(dialog->font->charset, 1);
    EXPECT_EQ(dialog->font->typeface, u"MS Shell Dlg");

    const struct {
        DWORD id;
        WORD classOrdinal;
        std::u16string className;
        std::u16string title;
        DWORD style, exStyle;
        SHORT x, y, cx, cy;
    } expected[] = {
        {IDC_NAME_LABEL, 0, u"Static", u"&Name:", 0x50000000, 0, 7, 9, 40, 8},
        {IDC_NAME, 0, u"Edit", u"", 0x50810080, 0x200, 50, 7, 100, 14},
        {IDC_COLOUR, 0, u"Button", u"Colour", 0x50010003, 0, 7, 30, 60, 10},
        {IDC_PREVIEW, 0, u"CardPreview", u"", 0x50000000, 0, 7, 50, 100, 40},
        {2, 0x80, u"", u"Cancel", 0x50010000, 0, 110, 100, 50, 14},
    };
    ASSERT_EQ(dialog->items.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const auto& item = dialog->items[i];
        const auto& want = expected[i];
        EXPECT_EQ(item.head.id, want.id) << i;
        EXPECT_EQ(item.windowClass, (NameOrOrdinal{want.classOrdinal, want.className})) << i;
        EXPECT_EQ(item.title, (NameOrOrdinal{0, want.title})) << i;
        EXPECT_EQ(item.head.style, want.style) << i;
        EXPECT_EQ(item.head.exStyle, want.exStyle) << i;
        EXPECT_EQ(item.head.x, want.x) << i;
        EXPECT_EQ(item.head.y, want.y) << i;
        EXPECT_EQ(item.head.cx, want.cx) << i;
        EXPECT_EQ(item.head.cy, want.cy) << i;
        EXPECT_TRUE(item.creationData.empty()) << i;
    }
}

TEST(DialogTemplate, RejectsCutOrOtherTemplates) {
    const auto bytes = ResourceBytes(IDD_SAMPLE, RT_DIALOG);
    ASSERT_FALSE(bytes.empty());
    for (size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_FALSE(ParseDialogTemplate(bytes.first(length))) << length;
    }
    std::vector<BYTE> plainTemplate(bytes.begin(), bytes.end());
    plainTemplate[2] = 0;  // no 0xFFFF signature: a DLGTEMPLATE, not the extended form
    EXPECT_FALSE(ParseDialogTemplate(plainTemplate));
}

}  // namespace
