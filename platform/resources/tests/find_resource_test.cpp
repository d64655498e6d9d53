#include <string>

#include <gtest/gtest.h>

#include <platform_test_controls.h>
#include <windows.h>

#include "locale/user_locale.h"
#include "test_resource_ids.h"

namespace {

class FindResource : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetUserLocale(1033);
        ASSERT_NE(module, nullptr);
    }

    std::string Text(HRSRC found) const {
        if (found == nullptr)
            return "(not found)";
        return static_cast<const char*>(LockResource(LoadResource(module, found)));
    }

    HMODULE module = LoadLibraryW(u"resource_test_module.dll");
};

TEST_F(FindResource, LanguagesMatchExactlyThenNeutralThenAny) {
    const struct {
        WORD id;
        WORD language;
        std::string text;
    } cases[] = {
        {IDR_GREETING, 1031, "German"},      {IDR_GREETING, 1036, "Neutral"},
        {IDR_GREETING, 0, "Neutral"},        {IDR_ENGLISH_ONLY, 1033, "English"},
        {IDR_ENGLISH_ONLY, 1036, "English"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text(FindResourceExW(module, RT_RCDATA, MAKEINTRESOURCEW(c.id), c.language)),
                  c.text)
            << c.id << " in " << c.language;
    }
}

TEST_F(FindResource, WithoutALanguageTheThreadLocaleDecides) {
    EXPECT_EQ(Text(FindResourceW(module, MAKEINTRESOURCEW(IDR_GREETING), RT_RCDATA)), "Neutral");
    ASSERT_TRUE(SetThreadLocale(1031));
    EXPECT_EQ(Text(FindResourceW(module, MAKEINTRESOURCEW(IDR_GREETING), RT_RCDATA)), "German");
}

TEST_F(FindResource, NamesAreNumbersOrStringsIgnoringCase) {
    EXPECT_EQ(Text(FindResourceW(module, u"sample", RT_RCDATA)), "Named");
    EXPECT_EQ(Text(FindResourceW(module, u"Sample", u"#10")), "Named");
    EXPECT_EQ(Text(FindResourceW(module, u"#301", RT_RCDATA)), "English");
    EXPECT_EQ(Text(FindResourceW(module, u"#30x", RT_RCDATA)), "(not found)");
}

TEST_F(FindResource, TheErrorSaysWhatIsMissing) {
    HMODULE platformLibrary = nullptr;
    ASSERT_TRUE(GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&GetLastError), &platformLibrary));
    const struct {
        HMODULE module;
        LPCWSTR type;
        DWORD error;
    } cases[] = {
        {module, RT_RCDATA, ERROR_RESOURCE_NAME_NOT_FOUND},
        {module, MAKEINTRESOURCEW(99), ERROR_RESOURCE_TYPE_NOT_FOUND},
        {platformLibrary, RT_RCDATA, ERROR_RESOURCE_DATA_NOT_FOUND},
        {reinterpret_cast<HMODULE>(0x10), RT_RCDATA, ERROR_INVALID_HANDLE},
    };
    for (const auto& c : cases) {
        SetLastError(0);
        EXPECT_EQ(FindResourceW(c.module, MAKEINTRESOURCEW(999), c.type), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST_F(FindResource, DataLiesInsideItsModule) {
    const HRSRC bitmap = FindResourceW(module, MAKEINTRESOURCEW(IDB_SAMPLE), RT_BITMAP);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(SizeofResource(module, bitmap), 74u - 14u) << "the .bmp file without its file header";
    const HGLOBAL data = LoadResource(module, bitmap);
    HMODULE holder = nullptr;
    GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        static_cast<LPCWSTR>(data), &holder);
    EXPECT_EQ(holder, module);
    EXPECT_EQ(LockResource(data), data);
    EXPECT_FALSE(FreeResource(data));

    // The same resource of the program is another module's: not an entry of this one.
    const HRSRC ofTheProgram = FindResourceW(nullptr, MAKEINTRESOURCEW(IDB_SAMPLE), RT_BITMAP);
    ASSERT_NE(ofTheProgram, nullptr);
    EXPECT_EQ(LoadResource(module, ofTheProgram), nullptr);
    EXPECT_EQ(SizeofResource(module, ofTheProgram), 0u);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_DATA_NOT_FOUND);
}

// What is known of a module's resources goes with the module: once it is freed its handle finds
// nothing, and loaded again it finds its resources where it now lies.
TEST_F(FindResource, AFreedModuleFindsNothingAndLoadedAgainFindsItsResourcesAnew) {
    ASSERT_NE(FindResourceW(module, MAKEINTRESOURCEW(IDB_SAMPLE), RT_BITMAP), nullptr);
    const HMODULE freed = module;
    ASSERT_TRUE(FreeLibrary(module));
    SetLastError(0);
    EXPECT_EQ(FindResourceW(freed, MAKEINTRESOURCEW(IDB_SAMPLE), RT_BITMAP), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    module = LoadLibraryW(u"resource_test_module.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(Text(FindResourceExW(module, RT_RCDATA, MAKEINTRESOURCEW(IDR_GREETING), 1031)),
              "German");
}

}  // namespace
