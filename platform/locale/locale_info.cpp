#include <optional>
#include <string>

#include <platform_extensions.h>
#include <windows.h>

#include "locale/locale_table.h"
#include "locale/user_locale.h"

namespace {

LCID ResolveLocale(LCID locale) {
    const bool meansUser = locale == LOCALE_NEUTRAL || locale == LOCALE_USER_DEFAULT;
    if (meansUser)
        return GetUserDefaultLCID();
    return locale == LOCALE_SYSTEM_DEFAULT ? GetSystemDefaultLCID() : locale;
}

std::optional<std::string_view> LocaleText(LCID locale, LCTYPE type) {
    const platform::LocaleFacts* country = platform::FindLocale(locale);
    const platform::LanguageFacts* language = platform::FindLanguage(locale);
    switch (type) {
        case LOCALE_ICOUNTRY:
            return country->countryCode;
        case LOCALE_SISO639LANGNAME:
            return language->iso639;
        case LOCALE_SENGLISHLANGUAGENAME:
            return language->englishName;
        default:
            return std::nullopt;
    }
}

}  // namespace

int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int size) try {
    locale = ResolveLocale(locale);
    if (platform::FindLocale(locale) == nullptr || size < 0 || (size > 0 && data == nullptr))
        return platform::Fail(ERROR_INVALID_PARAMETER, 0);
    const auto text = LocaleText(locale, type & ~LOCALE_NOUSEROVERRIDE);
    if (!text)
        return platform::Fail(ERROR_INVALID_FLAGS, 0);
    const std::u16string wide = platform::Utf8ToUtf16(*text);
    const int needed = static_cast<int>(wide.size()) + 1;
    if (size == 0)
        return needed;
    if (size < needed)
        return platform::Fail(ERROR_INSUFFICIENT_BUFFER, 0);
    wide.copy(data, wide.size());
    data[wide.size()] = 0;
    return needed;
}
EXPORT_GUARD(0)
