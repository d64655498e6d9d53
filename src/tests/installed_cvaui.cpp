#include "installed_cvaui.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "language_modules.h"

HMODULE LoadInstalledCvaui() {
    std::filesystem::copy_file(CVAUI_MODULE, DriverDirectoryOnHost() / "cvaui.so",
                               std::filesystem::copy_options::overwrite_existing);
    InstallLanguageModule(ENGLISH_LANGUAGE_MODULE, "eng");
    InstallLanguageModule(US_LANGUAGE_MODULE, "usa");
    const HMODULE cvaui = LoadLibraryW(kInstalledCvauiPath);
    EXPECT_NE(cvaui, nullptr) << GetLastError();
    return cvaui;
}
