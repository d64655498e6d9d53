#include "modules/module_search.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include <platform_extensions.h>
#include <windows.h>

#include "temp_root.h"

namespace fs = std::filesystem;

namespace {

void PlaceModule(const fs::path& built, const fs::path& at) {
    fs::create_directories(at.parent_path());
    fs::copy_file(built, at, fs::copy_options::overwrite_existing);
}

std::u16string FileNameOf(HMODULE module) {
    WCHAR name[MAX_PATH];
    const DWORD length = GetModuleFileNameW(module, name, MAX_PATH);
    return std::u16string(name, length);
}

TEST(ModuleSearch, DllNamesStandForSharedObjects) {
    const struct {
        std::u16string_view name, file;
    } cases[] = {
        {u"cvameng.dll", u"cvameng.so"},       {u"CVAMENG.DLL", u"CVAMENG.so"},
        {u"comdlg32", u"comdlg32.so"},         {u"plain.", u"plain"},
        {u"driver.drv", u"driver.drv"},        {u"C:\\v2.0\\cvau", u"C:\\v2.0\\cvau.so"},
        {u"C:\\dir\\x.Dll", u"C:\\dir\\x.so"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::SharedObjectName(c.name), c.file);
}

TEST(ModuleSearch, BareNamesSearchTheProgramThenTheSystemThenTheCurrentDirectory) {
    const fs::path root = testing_support::TestRoot();
    // Later directories hold a module that refuses to load under the same names, so a load
    // that looked in the wrong order fails.
    PlaceModule(REFUSING_TEST_MODULE, root / "c/Windows/System32/loader_test_module.so");
    PlaceModule(LOADER_TEST_MODULE, root / "c/Windows/System32/Second_Choice.so");
    PlaceModule(REFUSING_TEST_MODULE, root / "c/work/second_choice.so");
    PlaceModule(LOADER_TEST_MODULE, root / "c/work/Last_Choice.so");
    fs::current_path(root / "c/work");

    const std::u16string besideTheProgram =
        platform::WindowsPath(fs::path(LOADER_TEST_MODULE).replace_extension(".dll"));
    const struct {
        std::u16string_view name, file;
    } cases[] = {
        {u"loader_test_module.dll", besideTheProgram},
        {u"SECOND_CHOICE.DLL", u"C:\\Windows\\System32\\Second_Choice.dll"},
        {u"last_choice", u"C:\\work\\Last_Choice.dll"},
    };
    for (const auto& c : cases) {
        const HMODULE module = LoadLibraryW(std::u16string(c.name).c_str());
        ASSERT_NE(module, nullptr) << platform::Utf16ToUtf8(c.name);
        EXPECT_EQ(FileNameOf(module), c.file);
    }
}

TEST(ModuleSearch, PathsMapUnderTheRootIgnoringCase) {
    PlaceModule(LOADER_TEST_MODULE,
                testing_support::TestRoot() / "c/Windows/system32/spool/drivers/x64/3/cvameng.so");
    const HMODULE module =
        LoadLibraryW(u"C:\\WINDOWS\\System32\\spool\\DRIVERS\\x64\\3\\CVAMENG.DLL");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(FileNameOf(module), u"C:\\Windows\\system32\\spool\\drivers\\x64\\3\\cvameng.dll");
    EXPECT_EQ(GetModuleHandleW(u"c:\\windows\\system32\\spool\\drivers\\x64\\3\\cvameng.dll"),
              module);
    EXPECT_EQ(GetModuleHandleW(u"CvaMEng.dll"), module);
}

TEST(ModuleSearch, ALoadedModuleAnswersForItsBareName) {
    PlaceModule(LOADER_TEST_MODULE, testing_support::TestRoot() / "c/elsewhere/stray.so");
    const HMODULE module = LoadLibraryW(u"C:\\elsewhere\\stray.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(LoadLibraryW(u"STRAY.DLL"), module);
}

TEST(ModuleSearch, MissingAndDamagedModulesFail) {
    const fs::path system = testing_support::TestRoot() / "c/Windows/system32";
    fs::create_directories(system);
    std::ofstream(system / "damaged.so") << "not a shared object";
    const struct {
        std::u16string_view name;
        DWORD error;
    } cases[] = {
        {u"no_such_module.dll", ERROR_MOD_NOT_FOUND},
        {u"C:\\nowhere\\loader_test_module.dll", ERROR_MOD_NOT_FOUND},
        {u"damaged.dll", ERROR_BAD_FORMAT},
        {u"", ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        SetLastError(0);
        EXPECT_EQ(LoadLibraryW(std::u16string(c.name).c_str()), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST(ModuleSearch, FileNamesAreCutToTheBuffer) {
    const HMODULE module = LoadLibraryW(u"loader_test_module.dll");
    const std::u16string full = FileNameOf(module);
    WCHAR small[5];
    EXPECT_EQ(GetModuleFileNameW(module, small, 5), 5u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::u16string(small), full.substr(0, 4));

    EXPECT_EQ(GetModuleFileNameW(reinterpret_cast<HMODULE>(0x10), small, 5), 0u);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

}  // namespace
