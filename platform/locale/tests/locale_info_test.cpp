#include <string>

#include <gtest/gtest.h>

#include <platform_test_controls.h>
#include <windows.h>

#include "locale/user_locale.h"

namespace {

std::u16string Info(LCID locale, LCTYPE type) {
    WCHAR text[32];
    const int length = GetLocaleInfoW(locale, type, text, 32);
    return length > 0 ? std::u16string(text, length - 1) : u"(failed)";
}

TEST(LocaleInfo, CountryCodesOfThePackagesLanguages) {
    const struct {
        LCID locale;
        std::u16string_view country;
    } cases[] = {
        {1033, u"1"},  {1036, u"33"}, {1040, u"39"}, {1031, u"49"}, {3082, u"34"}, {1034, u"34"},
        {2057, u"44"}, {3084, u"2"},  {1041, u"81"}, {1049, u"7"},  {2052, u"86"}, {1025, u"966"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Info(c.locale, LOCALE_ICOUNTRY), c.country) << c.locale;
}

TEST(LocaleInfo, LanguageNames) {
    EXPECT_EQ(Info(3079, LOCALE_SISO639LANGNAME), u"de");
    EXPECT_EQ(Info(3079, LOCALE_SENGLANGUAGE), u"German");
    EXPECT_EQ(Info(1046, LOCALE_SENGLANGUAGE | LOCALE_NOUSEROVERRIDE), u"Portuguese");
}

TEST(LocaleInfo, DefaultsMeanTheUsersLocale) {
    platform::SetUserLocale(1040);
    EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY), u"39");
    EXPECT_EQ(Info(LOCALE_SYSTEM_DEFAULT, LOCALE_ICOUNTRY), u"39");
    ASSERT_TRUE(SetThreadLocale(1031));
    EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY), u"39") << "not the thread's";
}

TEST(LocaleInfo, BufferSizesAndErrors) {
    EXPECT_EQ(GetLocaleInfoW(1025, LOCALE_ICOUNTRY, nullptr, 0), 4);
    WCHAR small[3] = u"##";
    SetLastError(0);
    EXPECT_EQ(GetLocaleInfoW(1025, LOCALE_ICOUNTRY, small, 3), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);

    const struct {
        LCID locale;
        LCTYPE type;
        DWORD error;
    } failures[] = {
        {1053, LOCALE_ICOUNTRY, ERROR_INVALID_PARAMETER},
        {1033, 0x7777, ERROR_INVALID_FLAGS},
    };
    for (const auto& f : failures) {
        WCHAR text[8];
        EXPECT_EQ(GetLocaleInfoW(f.locale, f.type, text, 8), 0);
        EXPECT_EQ(GetLastError(), f.error);
    }
}

}  // namespace
