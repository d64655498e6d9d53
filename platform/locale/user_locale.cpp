#include "locale/user_locale.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

#include <platform_extensions.h>
#include <platform_test_controls.h>
#include <windows.h>

#include "locale/locale_table.h"

namespace {

constexpr LCID kEnglishUnitedStates =
    MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT);

std::mutex userLocaleMutex;
std::optional<LCID>
    userLocale;  // guarded by userLocaleMutex; read from the environment when first asked
thread_local std::optional<LCID> threadLocale;

std::optional<LCID> ParseLocaleNumber(const char* text) {
    if (text == nullptr || *text == 0)
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(text, &end, 0);
    if (errno != 0 || *end != 0 || value == 0 || value > 0xFFFFFFFFul)
        return std::nullopt;
    return static_cast<LCID>(value);
}

const char* PosixLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != 0)
            return value;
    }
    return nullptr;
}

}  // namespace

namespace platform {

LCID LocaleFromEnvironment() {
    if (const auto setting = ParseLocaleNumber(std::getenv("PLATFORM_LOCALE")))
        return *setting;
    const char* posixName = PosixLocaleName();
    const LCID locale = posixName != nullptr ? LocaleOfPosixName(posixName) : 0;
    return locale != 0 ? locale : kEnglishUnitedStates;
}

void SetUserLocale(LCID locale) {
    std::lock_guard lock(userLocaleMutex);
    userLocale = locale;
    setenv("PLATFORM_LOCALE", std::to_string(locale).c_str(), 1);
}

}  // namespace platform

LCID GetUserDefaultLCID() {
    std::lock_guard lock(userLocaleMutex);
    if (!userLocale)
        userLocale = platform::LocaleFromEnvironment();
    return *userLocale;
}

LANGID GetUserDefaultLangID() {
    return LANGIDFROMLCID(GetUserDefaultLCID());
}

LANGID GetUserDefaultUILanguage() {
    return GetUserDefaultLangID();
}

LCID GetSystemDefaultLCID() {
    return GetUserDefaultLCID();
}

LANGID GetSystemDefaultLangID() {
    return GetUserDefaultLangID();
}

LCID GetThreadLocale() {
    return threadLocale.value_or(GetUserDefaultLCID());
}

BOOL SetThreadLocale(LCID locale) try {
    if (platform::FindLocale(locale) == nullptr)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    threadLocale = locale;
    return TRUE;
}
EXPORT_GUARD(FALSE)
