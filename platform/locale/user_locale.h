// The user's locale as the environment describes it (see GetUserDefaultLCID in winnls.h).
#pragma once

#include <windows.h>

namespace platform {

LCID LocaleFromEnvironment();

}  // namespace platform
