#include "locale_country.h"

#include <windows.h>

namespace {

constexpr int kCountryChars = 8;

struct CountryRow {
    int countryCode;
    int index;
};

constexpr CountryRow kCountries[] = {{33, 1}, {39, 2}, {49, 3}, {34, 4}};

}  // namespace

int GetLocaleCountryIndex() {
    WCHAR country[kCountryChars] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, country, kCountryChars) == 0) {
        return 0;
    }
    const int code = _wtoi(country);
    for (const CountryRow& row : kCountries) {
        if (row.countryCode == code) {
            return row.index;
        }
    }
    return 0;
}
