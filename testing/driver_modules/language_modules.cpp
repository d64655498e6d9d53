#include "language_modules.h"

#include <gtest/gtest.h>

#include <platform_extensions.h>
#include <windows.h>

namespace fs = std::filesystem;

fs::path DriverDirectoryOnHost() {
    const fs::path directory =
        *platform::HostPath(u"C:\\Windows\\system32\\spool\\drivers\\x64\\3");
    fs::create_directories(directory);
    return directory;
}

void InstallLanguageModule(const fs::path& builtModule, std::string_view code) {
    const fs::path target = DriverDirectoryOnHost() / ("cvam" + std::string(code) + ".so");
    fs::copy_file(builtModule, target, fs::copy_options::overwrite_existing);
}

fs::path BuiltLanguageModule(std::string_view code) {
    const fs::path english = ENGLISH_LANGUAGE_MODULE;
    return english.parent_path() / ("cvam" + std::string(code) + english.extension().string());
}

void RemoveLanguageModules() {
    for (const fs::directory_entry& entry : fs::directory_iterator(DriverDirectoryOnHost())) {
        if (entry.path().filename().string().starts_with("cvam")) {
            fs::remove(entry.path());
        }
    }
}

void StoreLangId(DWORD langId) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Corvanta Ltd.\\Lang", 0, nullptr, 0,
                              KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, u"LANGID", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&langId),
                             sizeof(langId)),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

std::u16string ModuleStem(HMODULE module) {
    WCHAR path[MAX_PATH] = {};
    if (module == nullptr || GetModuleFileNameW(module, path, MAX_PATH) == 0) {
        return u"";
    }
    const std::u16string text(path);
    const size_t slash = text.rfind(u'\\');
    const std::u16string name = slash == std::u16string::npos ? text : text.substr(slash + 1);
    return name.substr(0, name.rfind(u'.'));
}
