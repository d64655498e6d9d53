#include "locale/locale_table.h"

#include <algorithm>
#include <cctype>

#include <windows.h>

namespace platform {
namespace {

constexpr LanguageFacts kLanguages[] = {
    {0x01, "ar", "Arabic"},   {0x04, "zh", "Chinese"}, {0x06, "da", "Danish"},
    {0x07, "de", "German"},   {0x09, "en", "English"}, {0x0A, "es", "Spanish"},
    {0x0C, "fr", "French"},   {0x10, "it", "Italian"}, {0x11, "ja", "Japanese"},
    {0x12, "ko", "Korean"},   {0x15, "pl", "Polish"},  {0x16, "pt", "Portuguese"},
    {0x18, "ro", "Romanian"}, {0x19, "ru", "Russian"}, {0x1F, "tr", "Turkish"},
};

// A language's first locale is the one a POSIX name without a known country gets.
constexpr LocaleFacts kLocales[] = {
    {1025, "SA", "966"},  {2049, "IQ", "964"},  {3073, "EG", "20"},   {4097, "LY", "218"},
    {5121, "DZ", "213"},  {6145, "MA", "212"},  {7169, "TN", "216"},  {8193, "OM", "968"},
    {9217, "YE", "967"},  {10241, "SY", "963"}, {11265, "JO", "962"}, {12289, "LB", "961"},
    {13313, "KW", "965"}, {14337, "AE", "971"}, {15361, "BH", "973"}, {16385, "QA", "974"},
    {2052, "CN", "86"},   {4100, "SG", "65"},   {30724, "", "86"},    {1028, "TW", "886"},
    {3076, "HK", "852"},  {5124, "MO", "853"},  {31748, "", "852"},   {1030, "DK", "45"},
    {1031, "DE", "49"},   {2055, "CH", "41"},   {3079, "AT", "43"},   {4103, "LU", "352"},
    {5127, "LI", "423"},  {1033, "US", "1"},    {2057, "GB", "44"},   {3082, "ES", "34"},
    {1034, "ES", "34"},   {2058, "MX", "52"},   {4106, "GT", "502"},  {5130, "CR", "506"},
    {6154, "PA", "507"},  {7178, "DO", "1"},    {8202, "VE", "58"},   {9226, "CO", "57"},
    {10250, "PE", "51"},  {11274, "AR", "54"},  {12298, "EC", "593"}, {13322, "CL", "56"},
    {14346, "UY", "598"}, {15370, "PY", "595"}, {16394, "BO", "591"}, {17418, "SV", "503"},
    {18442, "HN", "504"}, {19466, "NI", "505"}, {20490, "PR", "1"},   {21514, "US", "1"},
    {1036, "FR", "33"},   {2060, "BE", "32"},   {3084, "CA", "2"},    {4108, "CH", "41"},
    {5132, "LU", "352"},  {6156, "MC", "377"},  {1040, "IT", "39"},   {2064, "CH", "41"},
    {1041, "JP", "81"},   {1042, "KR", "82"},   {1045, "PL", "48"},   {1046, "BR", "55"},
    {2070, "PT", "351"},  {1048, "RO", "40"},   {1049, "RU", "7"},    {1055, "TR", "90"},
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b,
                              [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

const LocaleFacts* FindLocale(LCID locale) {
    const auto found = std::ranges::find(kLocales, LANGIDFROMLCID(locale), &LocaleFacts::language);
    return found != std::end(kLocales) ? found : nullptr;
}

const LanguageFacts* FindLanguage(LCID locale) {
    if (FindLocale(locale) == nullptr)
        return nullptr;
    const WORD primary = PRIMARYLANGID(LANGIDFROMLCID(locale));
    const auto found = std::ranges::find(kLanguages, primary, &LanguageFacts::primaryLanguage);
    return found != std::end(kLanguages) ? found : nullptr;
}

LCID LocaleOfPosixName(std::string_view name) {
    name = name.substr(0, name.find_first_of(".@"));
    const size_t separator = name.find('_');
    const std::string_view language = name.substr(0, separator);
    const std::string_view country =
        separator == std::string_view::npos ? "" : name.substr(separator + 1);
    LCID firstOfLanguage = 0;
    for (const LocaleFacts& locale : kLocales) {
        const LanguageFacts* facts = FindLanguage(locale.language);
        if (!SameIgnoringCase(facts->iso639, language))
            continue;
        if (!country.empty() && SameIgnoringCase(locale.iso3166, country))
            return locale.language;
        if (firstOfLanguage == 0)
            firstOfLanguage = locale.language;
    }
    return firstOfLanguage;
}

}  // namespace platform
