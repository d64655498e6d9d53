#include <string>

#include <gtest/gtest.h>

#include <platform_test_controls.h>
#include <windows.h>

#include "locale/user_locale.h"
#include "test_resource_ids.h"

namespace {

class LoadString : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetUserLocale(1033);
        ASSERT_NE(module, nullptr);
    }

    HMODULE module = LoadLibraryW(u"resource_test_module.dll");
};

TEST_F(LoadString, TextsOfTheModuleAndOfTheProgram) {
    const struct {
        UINT id;
        std::u16string_view text;
    } cases[] = {
        {IDS_PLAIN, u"Plain text"},
        {IDS_NON_ASCII, u"Grüße – ½"},
        {IDS_TWO_LINES, u"First line\nSecond line"},
        {IDS_LAST_IN_BLOCK, u"Last of its block"},
    };
    for (const HMODULE source : {module, HMODULE{}}) {
        for (const auto& c : cases) {
            WCHAR buffer[64];
            EXPECT_EQ(LoadStringW(source, c.id, buffer, 64), static_cast<int>(c.text.size()));
            EXPECT_EQ(std::u16string_view(buffer), c.text);
        }
    }
}

TEST_F(LoadString, MissingIdsGiveNothing) {
    for (const UINT id : {IDS_UNUSED_IN_BLOCK, IDS_IN_NO_BLOCK, 0}) {
        WCHAR buffer[8] = u"stale";
        EXPECT_EQ(LoadStringW(module, id, buffer, 8), 0) << id;
        EXPECT_EQ(buffer[0], 0) << id;
        const WCHAR* pointer = u"stale";
        EXPECT_EQ(LoadStringW(module, id, reinterpret_cast<LPWSTR>(&pointer), 0), 0) << id;
        EXPECT_EQ(pointer, nullptr) << id;
    }
}

TEST_F(LoadString, BufferSizeZeroGivesTheCountedStringInsideTheModule) {
    const WCHAR* text = nullptr;
    EXPECT_EQ(LoadStringW(module, IDS_PLAIN, reinterpret_cast<LPWSTR>(&text), 0), 10);
    EXPECT_EQ(std::u16string_view(text, 10), u"Plain text");
    EXPECT_EQ(text[10], 9) << "not terminated: the length of the next string follows";
    HMODULE holder = nullptr;
    GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, text,
        &holder);
    EXPECT_EQ(holder, module);
}

TEST_F(LoadString, ASmallBufferGetsTheTextCutAndTerminated) {
    WCHAR buffer[6] = u"#####";
    EXPECT_EQ(LoadStringW(module, IDS_PLAIN, buffer, 6), 5);
    EXPECT_EQ(std::u16string_view(buffer), u"Plain");
    WCHAR single[1] = {u'#'};
    EXPECT_EQ(LoadStringW(module, IDS_PLAIN, single, 1), 0);
    EXPECT_EQ(single[0], 0);
}

TEST_F(LoadString, AnsiTextsUseTheAnsiCodePage) {
    char buffer[64];
    EXPECT_EQ(LoadStringA(module, IDS_NON_ASCII, buffer, 64), 9);
    EXPECT_EQ(std::string(buffer),
              "Gr\xFC\xDF"
              "e \x96 \xBD");

    platform::SetAnsiCodePage(CP_UTF8);
    char small[6];
    EXPECT_EQ(LoadStringA(module, IDS_NON_ASCII, small, 6), 4) << "no UTF-8 sequence is split";
    EXPECT_EQ(std::string(small), "Gr\xC3\xBC");
}

TEST_F(LoadString, TheThreadLocaleChoosesTheLanguage) {
    WCHAR buffer[16];
    LoadStringW(module, IDS_LANGUAGE, buffer, 16);
    EXPECT_EQ(std::u16string_view(buffer), u"English");
    ASSERT_TRUE(SetThreadLocale(1031));
    LoadStringW(module, IDS_LANGUAGE, buffer, 16);
    EXPECT_EQ(std::u16string_view(buffer), u"Deutsch");
}

}  // namespace
