// The locales the layer knows: the languages of the package's language modules with their
// countries (ISO codes, international dialling codes, English names).
#pragma once

#include <string_view>

#include <windows.h>

namespace platform {

struct LanguageFacts {
    WORD primaryLanguage;
    std::string_view iso639;  // "de"
    std::string_view englishName;
};

struct LocaleFacts {
    LANGID language;
    std::string_view iso3166;  // "DE"; empty for a language without a country
    std::string_view countryCode;
};

// Both by the locale's LANGID; null outside the table.
const LocaleFacts* FindLocale(LCID locale);
const LanguageFacts* FindLanguage(LCID locale);
// The locale of a POSIX locale name such as "de_DE.UTF-8@euro": by language and country,
// else the language's first locale; 0 when the language is not in the table.
LCID LocaleOfPosixName(std::string_view name);

}  // namespace platform
