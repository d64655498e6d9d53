#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <platform_test_controls.h>
#include <psapi.h>
#include <windows.h>

namespace {

using Events = std::vector<std::u16string>;

// Loads the test modules and records what their entry points report.
class LibraryLoader : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetDebugOutputSink(
            [this](const std::u16string& text) { events.push_back(text); });
    }
    void TearDown() override { platform::SetDebugOutputSink(nullptr); }

    static HINSTANCE AttachedAs(HMODULE module) {
        const auto attachedAs =
            reinterpret_cast<HINSTANCE (*)()>(GetProcAddress(module, "TestModuleAttachedAs"));
        return attachedAs != nullptr ? attachedAs() : nullptr;
    }

    Events events;
};

TEST_F(LibraryLoader, EntryPointRunsAtFirstLoadAndAtLastFree) {
    const HMODULE module = LoadLibraryW(u"loader_test_module.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(LoadLibraryW(u"LOADER_TEST_MODULE"), module);
    EXPECT_EQ(events, Events{u"attach loader_test_module"});
    EXPECT_EQ(AttachedAs(module), module);

    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(GetModuleHandleW(u"loader_test_module.dll"), module);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(events, (Events{u"attach loader_test_module", u"detach loader_test_module"}));
    EXPECT_EQ(GetModuleHandleW(u"loader_test_module.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);

    EXPECT_FALSE(FreeLibrary(module));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(LibraryLoader, RefusedAttachFailsTheLoadAndUnloads) {
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(u"refusing_test_module.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_DLL_INIT_FAILED);
    EXPECT_EQ(events, (Events{u"attach refusing_test_module", u"detach refusing_test_module"}));
    EXPECT_EQ(GetModuleHandleW(u"refusing_test_module.dll"), nullptr);
}

TEST_F(LibraryLoader, PinnedModulesStayLoaded) {
    const HMODULE pinned = LoadLibraryW(u"loader_test_module.dll");
    HMODULE handle = nullptr;
    ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, u"loader_test_module", &handle));
    EXPECT_EQ(handle, pinned);

    const HMODULE selfPinning = LoadLibraryW(u"self_pinning_test_module.dll");
    ASSERT_NE(selfPinning, nullptr);
    for (const HMODULE module : {pinned, pinned, pinned, selfPinning})
        EXPECT_TRUE(FreeLibrary(module));

    EXPECT_EQ(events, (Events{u"attach loader_test_module", u"attach self_pinning_test_module"}));
    EXPECT_EQ(GetModuleHandleW(u"loader_test_module.dll"), pinned);
    EXPECT_EQ(GetModuleHandleW(u"self_pinning_test_module.dll"), selfPinning);
}

TEST_F(LibraryLoader, KeptModulesDetachButStayMappedAndAttachAgainInPlace) {
    platform::modules::KeepModulesMapped();
    const HMODULE module = LoadLibraryW(u"loader_test_module.dll");
    ASSERT_NE(module, nullptr);
    const auto attachedAs =
        reinterpret_cast<HINSTANCE (*)()>(GetProcAddress(module, "TestModuleAttachedAs"));
    ASSERT_NE(attachedAs, nullptr);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(events, (Events{u"attach loader_test_module", u"detach loader_test_module"}));
    EXPECT_EQ(attachedAs(), module);  // its code and data are still there

    EXPECT_EQ(LoadLibraryW(u"loader_test_module.dll"), module);
    EXPECT_EQ(events, (Events{u"attach loader_test_module", u"detach loader_test_module",
                              u"attach loader_test_module"}));
    EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(LibraryLoader, GetModuleHandleExTakesAReferenceUnlessToldNotTo) {
    const HMODULE module = LoadLibraryW(u"loader_test_module.dll");
    const auto exported = reinterpret_cast<LPCWSTR>(GetProcAddress(module, "TestModuleAttachedAs"));
    HMODULE handle = nullptr;
    ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, exported, &handle));
    EXPECT_EQ(handle, module);
    ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                   u"loader_test_module.dll", &handle));

    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(events.size(), 1u);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(events.back(), u"detach loader_test_module");
}

TEST_F(LibraryLoader, GetModuleHandleExRejectsBadRequests) {
    HMODULE handle = reinterpret_cast<HMODULE>(1);
    EXPECT_FALSE(GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, nullptr,
        &handle));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(handle, nullptr);
    EXPECT_FALSE(GetModuleHandleExW(0, u"not_loaded.dll", &handle));
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_FALSE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, nullptr, &handle));
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST_F(LibraryLoader, TheProgramIsTheNullModule) {
    static const int insideTheProgram = 0;
    HMODULE handle = nullptr;
    ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                                   reinterpret_cast<LPCWSTR>(&insideTheProgram), &handle));
    EXPECT_EQ(handle, GetModuleHandleW(nullptr));
    WCHAR byHandle[MAX_PATH], byNull[MAX_PATH];
    EXPECT_GT(GetModuleFileNameW(handle, byHandle, MAX_PATH), 0u);
    EXPECT_GT(GetModuleFileNameW(nullptr, byNull, MAX_PATH), 0u);
    EXPECT_EQ(std::u16string(byHandle), std::u16string(byNull));
}

TEST_F(LibraryLoader, GetProcAddressFindsOnlyTheModulesOwnExports) {
    const HMODULE module = LoadLibraryW(u"loader_test_module.dll");
    EXPECT_NE(GetProcAddress(module, "TestModuleAttachedAs"), nullptr);
    // OutputDebugStringW is reachable from the module, but lives in the platform library.
    for (const char* name : {"OutputDebugStringW", "NoSuchExport"}) {
        SetLastError(0);
        EXPECT_EQ(GetProcAddress(module, name), nullptr) << name;
        EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND) << name;
    }
    EXPECT_EQ(GetProcAddress(module, reinterpret_cast<LPCSTR>(1)), nullptr);
    EXPECT_EQ(GetProcAddress(reinterpret_cast<HMODULE>(0x10), "TestModuleAttachedAs"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST_F(LibraryLoader, LoadLibraryExAcceptsOnlyPlainLoads) {
    EXPECT_NE(LoadLibraryExW(u"loader_test_module.dll", nullptr, 0), nullptr);
    EXPECT_EQ(LoadLibraryExW(u"loader_test_module.dll", nullptr, 0x2), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace

namespace {

std::vector<HMODULE> ListedModules() {
    DWORD needed = 0;
    EXPECT_TRUE(EnumProcessModules(GetCurrentProcess(), nullptr, 0, &needed));
    std::vector<HMODULE> modules(needed / sizeof(HMODULE));
    EXPECT_TRUE(EnumProcessModules(GetCurrentProcess(), modules.data(), needed, &needed));
    return modules;
}

TEST_F(LibraryLoader, ProcessModulesListTheProgramFirstAndLoadedModules) {
    const HMODULE module = LoadLibraryW(u"loader_test_module.dll");
    ASSERT_NE(module, nullptr);
    std::vector<HMODULE> modules = ListedModules();
    ASSERT_FALSE(modules.empty());
    EXPECT_EQ(modules.front(), GetModuleHandleW(nullptr));
    EXPECT_NE(std::find(modules.begin(), modules.end(), module), modules.end());

    FreeLibrary(module);
    modules = ListedModules();
    EXPECT_EQ(std::find(modules.begin(), modules.end(), module), modules.end());
    DWORD needed = 0;
    EXPECT_FALSE(EnumProcessModules(nullptr, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace

namespace {

// The way a module loads another "within its activation context": the context from its own
// manifest resource, activated around the load.
TEST_F(LibraryLoader, LoadsWithinAnActivationContextArePlainLoads) {
    ACTCTXW record{};
    record.cbSize = sizeof(record);
    record.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
    record.hModule = GetModuleHandleW(nullptr);
    record.lpResourceName = MAKEINTRESOURCEW(2);
    const HANDLE context = CreateActCtxW(&record);
    ASSERT_NE(context, INVALID_HANDLE_VALUE);
    ULONG_PTR outer = 0, inner = 0;
    ASSERT_TRUE(ActivateActCtx(context, &outer));
    ASSERT_TRUE(ActivateActCtx(context, &inner));
    EXPECT_NE(inner, outer);
    const HMODULE module = LoadLibraryW(u"loader_test_module.dll");
    EXPECT_NE(module, nullptr);
    EXPECT_TRUE(DeactivateActCtx(0, inner));
    EXPECT_TRUE(DeactivateActCtx(0, outer));
    EXPECT_FALSE(DeactivateActCtx(0, outer));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    ReleaseActCtx(context);
    EXPECT_TRUE(FreeLibrary(module));

    record.cbSize = sizeof(record) - 8;
    EXPECT_EQ(CreateActCtxW(&record), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(CreateActCtxW(nullptr), INVALID_HANDLE_VALUE);
}

}  // namespace
