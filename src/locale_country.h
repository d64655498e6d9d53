// The user's country as the classic Printer page distinguishes it.
#pragma once

#include <windows.h>

// The user's country code (LOCALE_ICOUNTRY): 33 gives 1, 39 gives 2, 49 gives 3, 34 gives 4,
// every other code 0.
int GetLocaleCountryIndex();
