// printing_preferences PRINTER [PNG_FOLDER]: opens the printing preferences of an installed
// printer through DocumentPropertiesW. On a desktop a person answers the sheet; without one
// (or with a folder given) each page is saved as a PNG image in the folder (default: the
// current one) and the sheet is cancelled.
#include <filesystem>
#include <iostream>
#include <string>

#include <platform_test_controls.h>
#include <windows.h>

#include "preferences_window.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: printing_preferences PRINTER [PNG_FOLDER]\n";
        return 2;
    }
    const std::string printer = argv[1];
    std::optional<std::filesystem::path> folder;
    if (argc == 3)
        folder = argv[2];
    else if (!platform::user::ShowsOnDesktop())
        folder = std::filesystem::current_path();
    const long answer = printing_preferences::ShowPreferences(
        std::u16string(printer.begin(), printer.end()), folder);
    if (answer < 0) {
        std::cerr << "printing_preferences: cannot open the preferences of \"" << printer
                  << "\" (error " << GetLastError() << ")\n";
        return 1;
    }
    std::cout << (answer == IDOK ? "OK" : "Cancel") << '\n';
    return 0;
}
