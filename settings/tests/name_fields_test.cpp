#include "name_fields.h"

#include <array>
#include <string>

#include <gtest/gtest.h>

#include <windows.h>

namespace {

std::array<WCHAR, 32> FilledWideField() {
    std::array<WCHAR, 32> field;
    field.fill(u'#');
    return field;
}

TEST(CopyWideName32, CopiesAtMost31CharactersAndZeroFills) {
    const struct {
        std::u16string name;
        std::u16string expected;
    } cases[] = {
        {u"Card", u"Card"},
        {u"", u""},
        {std::u16string(31, u'a'), std::u16string(31, u'a')},
        {std::u16string(40, u'b'), std::u16string(31, u'b')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.size());
        auto field = FilledWideField();
        CopyWideName32(field.data(), std::u16string_view(c.name));
        EXPECT_EQ(std::u16string(field.data(), c.expected.size()), c.expected);
        for (size_t i = c.expected.size(); i < field.size(); ++i) {
            EXPECT_EQ(field[i], u'\0') << i;
        }
    }
}

TEST(CopyWideName32, ReadsAnUnterminatedFieldNoFurtherThan31Characters) {
    std::array<WCHAR, 32> source;
    source.fill(u'z');
    auto field = FilledWideField();
    CopyWideName32(field.data(), source.data());
    EXPECT_EQ(std::u16string_view(field.data()), std::u16string(31, u'z'));
}

TEST(WideToAnsiName32, ConvertsToTheAnsiCodePageAndAlwaysTerminates) {
    const struct {
        std::u16string name;
        std::string expected;
    } cases[] = {
        {u"CR80 Card", "CR80 Card"},
        {u"K\u00e4rtchen", "K\xe4rtchen"},
        {std::u16string(40, u'c'), std::string(31, 'c')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        std::array<CHAR, 32> field;
        field.fill('#');
        WideToAnsiName32(field.data(), c.name.c_str());
        EXPECT_EQ(std::string(field.data()), c.expected);
        EXPECT_EQ(field[31], '\0');
    }
}

}  // namespace
