// The three-letter code of the language module for a user-interface language id.
#pragma once

#include <string_view>

#include <windows.h>

// The code ("deu", "usa", ...) of a full language id, or of a primary language id below 32;
// "eng" for every other id.
std::u16string_view LanguageCodeOf(LANGID langId);
