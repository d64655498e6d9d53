// Opening the printing preferences of an installed printer as an application does, through
// DocumentPropertiesW, which runs the printer driver's document sheet.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace printing_preferences {

// Opens the sheet of `printer`. With `pngFolder` every page is saved there as it is shown
// ("page-1.png", "page-2.png" ...) and the sheet is cancelled; without, a person answers it.
// DocumentPropertiesW's answer (IDOK, IDCANCEL), or -1 when the printer cannot be opened.
long ShowPreferences(const std::u16string& printer,
                     const std::optional<std::filesystem::path>& pngFolder);

}  // namespace printing_preferences
