// The user's locale and the thread's locale. The user's locale is a setting: the environment
// variable PLATFORM_LOCALE (an LCID in decimal or 0x-hexadecimal), else the POSIX locale
// (LC_ALL, LC_MESSAGES, LANG) mapped through the table of known locales, else 1033.
// The system's locale is the user's.
#pragma once

#include "base/win_types.h"

LCID GetUserDefaultLCID();
LANGID GetUserDefaultLangID();
LANGID GetUserDefaultUILanguage();
LCID GetSystemDefaultLCID();
LANGID GetSystemDefaultLangID();

// The calling thread's locale: the user's until the thread sets its own.
LCID GetThreadLocale();
// Only locales of the table are accepted; others give ERROR_INVALID_PARAMETER.
BOOL SetThreadLocale(LCID locale);

namespace platform {

// Sets the user's locale for this process and the processes it starts.
void SetUserLocale(LCID locale);
// The user's locale that the environment describes.
LCID LocaleFromEnvironment();

}  // namespace platform
