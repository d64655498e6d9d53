// What cvaui does when it is loaded.
#include <gtest/gtest.h>

#include "installed_cvaui.h"

namespace {

TEST(DriverModule, StaysLoadedAfterItsCallerFreesIt) {
    const HMODULE cvaui = LoadInstalledCvaui();
    ASSERT_NE(cvaui, nullptr);
    ASSERT_TRUE(FreeLibrary(cvaui));
    EXPECT_EQ(GetModuleHandleW(kInstalledCvauiPath), cvaui);
    EXPECT_EQ(LoadLibraryW(kInstalledCvauiPath), cvaui);
}

}  // namespace
