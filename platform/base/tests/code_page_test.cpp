#include <string>

#include <gtest/gtest.h>

#include <platform_test_controls.h>
#include <windows.h>

namespace {

TEST(CodePage, AnsiIs1252UnlessSet) {
    EXPECT_EQ(GetACP(), 1252u);
    platform::SetAnsiCodePage(65001);
    EXPECT_EQ(GetACP(), 65001u);
}

TEST(CodePage, ConvertsBetween1252AndUtf16) {
    const char ansi[] = "\x80 caf\xE9 \x9F";
    WCHAR wide[16];
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, ansi, -1, wide, 16), 9);
    EXPECT_EQ(std::u16string(wide), u"\u20AC caf\u00E9 \u0178");

    char back[16];
    BOOL usedDefault = TRUE;
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, wide, -1, back, 16, nullptr, &usedDefault), 9);
    EXPECT_STREQ(back, ansi);
    EXPECT_FALSE(usedDefault);

    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u4E2D", 1, back, 16, nullptr, &usedDefault), 1);
    EXPECT_EQ(back[0], '?');
    EXPECT_TRUE(usedDefault);
}

TEST(CodePage, CountsAndRefusesShortBuffers) {
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xE2\x82\xAC!", 4, nullptr, 0), 2);
    WCHAR one[1];
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "ab", 2, one, 1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(MultiByteToWideChar(932, 0, "ab", 2, one, 1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
