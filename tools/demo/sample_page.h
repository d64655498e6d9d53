// The sample page: the classic card page of the language module of the user's language, with
// its texts applied, saved as a person would see it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <windows.h>

#include "driver_devmode.h"

namespace demo {

// The locale of a language module's code ("deu" gives 1031, "usa" 1033); 0 for an unknown code.
LCID LocaleOfLanguageCode(std::string_view code);

// The code of the language module the user's language chooses ("eng" when none matches).
std::string UserLanguageCode();

// Opens the card page's template from the user's language module, applies the module's texts
// and saves the page as PNG; false with a message on `error` when that fails.
bool SaveSamplePage(PrivateDevmode& priv, const std::filesystem::path& file, std::string& error);

}  // namespace demo
