#include "locale/user_locale.h"

#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include <platform_test_controls.h>
#include <windows.h>

namespace {

TEST(UserLocale, LanguageIdsPackLanguageSublanguageAndSort) {
    EXPECT_EQ(MAKELANGID(0x07, 0x01), 1031);
    EXPECT_EQ(MAKELANGID(0x0A, 0x03), 3082);
    EXPECT_EQ(PRIMARYLANGID(3082), 0x0A);
    EXPECT_EQ(SUBLANGID(3082), 0x03);
    EXPECT_EQ(MAKELCID(1031, 1), 0x10407u);
    EXPECT_EQ(LANGIDFROMLCID(0x10407), 1031);
    EXPECT_EQ(LOCALE_USER_DEFAULT, 0x400u);
    EXPECT_EQ(LOCALE_SYSTEM_DEFAULT, 0x800u);
}

TEST(UserLocale, TheEnvironmentDescribesTheUsersLocale) {
    const struct {
        const char* platformLocale;
        const char* lcAll;
        const char* lang;
        LCID locale;
    } cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", 1031},
        {nullptr, nullptr, "fr_CA", 3084},
        {nullptr, nullptr, "es_ES.UTF-8@euro", 3082},
        {nullptr, nullptr, "en_GB.UTF-8", 2057},
        {nullptr, nullptr, "pt", 1046},
        {nullptr, nullptr, "it_XX", 1040},
        {nullptr, nullptr, "C.UTF-8", 1033},
        {nullptr, nullptr, "sv_SE.UTF-8", 1033},
        {nullptr, nullptr, nullptr, 1033},
        {nullptr, "ja_JP.UTF-8", "de_DE.UTF-8", 1041},
        {"1036", "ja_JP.UTF-8", "de_DE.UTF-8", 1036},
        {"0x0410", nullptr, nullptr, 1040},
        {"1053", nullptr, nullptr, 1053},
        {"German", nullptr, "ru_RU", 1049},
        {"0", nullptr, "ru_RU", 1049},
    };
    for (const auto& c : cases) {
        const std::pair<const char*, const char*> settings[] = {
            {"PLATFORM_LOCALE", c.platformLocale},
            {"LC_ALL", c.lcAll},
            {"LC_MESSAGES", nullptr},
            {"LANG", c.lang}};
        for (const auto& [name, value] : settings) {
            value != nullptr ? setenv(name, value, 1) : unsetenv(name);
        }
        EXPECT_EQ(platform::LocaleFromEnvironment(), c.locale)
            << (c.platformLocale ? c.platformLocale : "-") << " " << (c.lcAll ? c.lcAll : "-")
            << " " << (c.lang ? c.lang : "-");
    }
}

TEST(UserLocale, SettingTheUsersLocaleReachesEveryDefault) {
    platform::SetUserLocale(1040);
    EXPECT_EQ(GetUserDefaultLCID(), 1040u);
    EXPECT_EQ(GetUserDefaultLangID(), 1040);
    EXPECT_EQ(GetUserDefaultUILanguage(), 1040);
    EXPECT_EQ(GetSystemDefaultLangID(), 1040);
    EXPECT_EQ(GetThreadLocale(), 1040u);
    EXPECT_STREQ(std::getenv("PLATFORM_LOCALE"), "1040") << "for the processes this one starts";
}

TEST(UserLocale, AThreadsOwnLocaleStaysWithThatThread) {
    platform::SetUserLocale(1033);
    ASSERT_TRUE(SetThreadLocale(1031));
    EXPECT_EQ(GetThreadLocale(), 1031u);
    LCID otherThread = 0;
    std::thread([&] { otherThread = GetThreadLocale(); }).join();
    EXPECT_EQ(otherThread, 1033u);

    EXPECT_FALSE(SetThreadLocale(1053));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(GetThreadLocale(), 1031u);
}

}  // namespace
