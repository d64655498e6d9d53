#include "locale_country.h"

#include <gtest/gtest.h>

#include <platform_test_controls.h>
#include <windows.h>

namespace {

TEST(GetLocaleCountryIndex, MapsFranceItalyGermanyAndSpain) {
    const struct {
        LCID locale;
        int index;
    } cases[] = {
        {1036, 1}, {1040, 2}, {1031, 3}, {3082, 4}, {1034, 4},
        {1033, 0}, {2057, 0}, {2055, 0}, {3084, 0}, {1041, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        platform::SetUserLocale(c.locale);
        EXPECT_EQ(GetLocaleCountryIndex(), c.index);
    }
}

}  // namespace
