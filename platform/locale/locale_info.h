// Facts about a locale.
#pragma once

#include "base/win_types.h"
#include "locale/language_ids.h"

#define LOCALE_ICOUNTRY 0x00000005              // international dialling code, "49"
#define LOCALE_SISO639LANGNAME 0x00000059       // "de"
#define LOCALE_SENGLISHLANGUAGENAME 0x00001001  // "German"
#define LOCALE_SENGLANGUAGE LOCALE_SENGLISHLANGUAGENAME
#define LOCALE_NOUSEROVERRIDE 0x80000000

// The text of `type` for `locale` (an LCID of the table, LOCALE_USER_DEFAULT or
// LOCALE_SYSTEM_DEFAULT), with its terminator; with size 0 the characters it needs.
int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int size);
