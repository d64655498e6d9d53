#include "dialog_source.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "dialog_script.h"

namespace {

using language_rc::ParseDialogSource;

constexpr char kSource[] =
    "# a comment\n"
    "page encoding\n"
    "    check 10840 15 19 140 10\n"
    "    edit 22050 168 55 40 12 hidden\n"
    "    placeholder 12502 7 7 110 9\n"
    "    label 11209 7 30 80 9 only fra\n"
    "\n"
    "template 21090 page 250x250 encoding\n"
    "template 21574 tabbed-page 316x246 encoding nav 2\n";

TEST(DialogSource, ReadsPageBlocksAndTemplates) {
    const auto source = ParseDialogSource(kSource, "dialogs.txt");
    ASSERT_EQ(source.pages.at("encoding").size(), 4u);
    EXPECT_EQ(source.pages.at("encoding")[3].onlyLanguage, "fra");
    const auto& edit = source.pages.at("encoding")[1];
    EXPECT_EQ(edit.kind, language_rc::ControlKind::kEdit);
    EXPECT_EQ(edit.id, 22050);
    EXPECT_EQ(edit.x, 168);
    EXPECT_EQ(edit.height, 12);
    EXPECT_TRUE(edit.hidden);
    ASSERT_EQ(source.templates.size(), 2u);
    EXPECT_EQ(source.templates[1].id, 21574);
    EXPECT_EQ(source.templates[1].kind, language_rc::TemplateKind::kTabbedPage);
    EXPECT_EQ(source.templates[1].width, 316);
    EXPECT_EQ(source.templates[1].navigationButtons, 2);
    EXPECT_NO_THROW(
        ParseDialogSource("page p\n    check 7 5 5 10 10\n    combo 8 0 14 5 60\n"
                          "template 1 dialog 15x15 p\n"
                          "template 2 tabbed-page 85x15 p nav 1\n",
                          "d.txt"))
        << "controls up to the edges, a combo box's dropped list past them";
}

TEST(DialogSource, RefusesFaultsNamingFileAndLine) {
    const struct {
        const char* source;
        const char* message;
    } cases[] = {
        {"    check 1 1 1 1 1\n", "d.txt:1: a control outside a page block"},
        {"page p\n    slider 1 1 1 1 1\n", "d.txt:2: unknown control kind \"slider\""},
        {"page p\n    check 1 1 1 1\n", "d.txt:2: expected a number, found \"\""},
        {"page p\n    check 1 1 1 1 1 shown\n", "d.txt:2: unexpected \"shown\""},
        {"page p\n    check 1 1 1 1 1 only\n", "d.txt:2: \"only\" names no language"},
        {"page p\n    check 1 1 1 1 1 readonly\n", "d.txt:2: \"readonly\" is for edits"},
        {"page p\n    check 1 1 1 1 1\n    edit 1 1 1 1 1\n", "d.txt:3: control 1 appears twice"},
        {"page p\npage p\n", "d.txt:2: page block \"p\" is unnamed or given twice"},
        {"template 1 page 10x10 q\n", "d.txt:1: no page block \"q\""},
        {"page p\ntemplate 1 window 10x10 p\n", "d.txt:2: unknown template kind \"window\""},
        {"page p\ntemplate 1 page 10by10 p\n", "d.txt:2: expected a size such as 250x250"},
        {"page p\ntemplate 1 page x10 p\n", "d.txt:2: expected a size such as 250x250"},
        {"page p\ntemplate 1 page 10x p\n", "d.txt:2: expected a size such as 250x250"},
        {"page p\ntemplate 1 page 10x10x3 p\n", "d.txt:2: expected a size such as 250x250"},
        {"page p\ntemplate 1 page 999999x10 p\n", "d.txt:2: expected a size such as 250x250"},
        {"page p\ntemplate 1 tabbed-page 10x10 p\n", "d.txt:2: tabbed pages, and only they"},
        {"page p\ntemplate 1 page 10x10 p nav 3\n", "d.txt:2: tabbed pages, and only they"},
        {"page p\ntemplate 1 page 10x10 p\ntemplate 1 page 10x10 p\n",
         "d.txt:3: template 1 appears twice"},
        {"dialog 1\n", "d.txt:1: unknown line \"dialog\""},
        {"page p\n    check 7 5 5 10 10\ntemplate 1 dialog 14x20 p\n",
         "d.txt:3: control 7 of page block \"p\" reaches past the template's 14x20"},
        {"page p\n    check 7 5 5 10 10\ntemplate 1 dialog 20x14 p\n",
         "d.txt:3: control 7 of page block \"p\" reaches past the template's 20x14"},
        {"page p\n    check 7 5 5 10 10\ntemplate 1 tabbed-page 84x20 p nav 1\n",
         "d.txt:3: control 7 of page block \"p\" reaches past the template's 84x20"},
        {"page p\n    combo 7 5 15 10 60\ntemplate 1 dialog 15x15 p\n",
         "d.txt:3: control 7 of page block \"p\" reaches past the template's 15x15"},
    };
    for (const auto& c : cases) {
        try {
            ParseDialogSource(c.source, "d.txt");
            ADD_FAILURE() << c.source;
        } catch (const std::runtime_error& error) {
            EXPECT_TRUE(std::string(error.what()).starts_with(c.message))
                << c.source << " gave " << error.what();
        }
    }
}

TEST(DialogScript, WritesFrameControlsTextsAndMirroring) {
    const auto source = ParseDialogSource(kSource, "dialogs.txt");
    const std::string script =
        language_rc::DialogTemplates(source, "eng", {{3, "&Help"}, {10840, "Encode only"}},
                                     {{21090, "Magnetic Encoding"}}, false);
    EXPECT_NE(script.find("21090 DIALOGEX 0, 0, 250, 250\nSTYLE 0x40C00044\n"
                          "CAPTION \"Magnetic Encoding\"\nFONT 8, \"MS Shell Dlg\""),
              std::string::npos);
    EXPECT_NE(script.find("CONTROL \"\", 20015, \"Static\""), std::string::npos);
    EXPECT_NE(script.find("CONTROL \"&Help\", 3, \"Button\", 0x50010000, 193, 229, 50, 14"),
              std::string::npos);
    EXPECT_NE(script.find("CONTROL \"Encode only\", 10840, \"Button\", 0x50010003, 15, 19"),
              std::string::npos);
    EXPECT_NE(script.find("CONTROL \"\", 22050, \"Edit\", 0x40810080"), std::string::npos)
        << "hidden: no WS_VISIBLE";
    EXPECT_NE(script.find("CONTROL \"#12502\", 12502, \"Static\""), std::string::npos);
    // The tabbed page: navigation buttons, the block moved right of them, the tabbed font.
    EXPECT_NE(script.find("FONT 10, \"Verdana\""), std::string::npos);
    EXPECT_NE(script.find("CONTROL \"\", 22002, \"Button\", 0x5000000B, 7, 31, 58, 20"),
              std::string::npos);
    EXPECT_NE(script.find("10840, \"Button\", 0x50010003, 85, 19"), std::string::npos);

    EXPECT_EQ(script.find("11209"), std::string::npos) << "a control of another language";
    EXPECT_NE(language_rc::DialogTemplates(source, "fra", {}, {}, false).find("11209"),
              std::string::npos);

    const std::string mirrored = language_rc::DialogTemplates(source, "ara", {}, {}, true);
    EXPECT_NE(mirrored.find("EXSTYLE 0x00400000"), std::string::npos);
    EXPECT_NE(mirrored.find("12502, \"Static\", 0x50000002"), std::string::npos);
}

}  // namespace
