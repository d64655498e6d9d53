#include "installed_cvau.h"

#include <gtest/gtest.h>

#include "driver_files.h"

InstalledCvau::InstalledCvau() {
    EXPECT_TRUE(tools::InstallDriverFiles(tools::PackageDriverFiles()));
    module_ = LoadLibraryW(u"C:\\Windows\\system32\\spool\\drivers\\x64\\3\\cvau.dll");
    EXPECT_NE(module_, nullptr) << "error " << GetLastError();
    const auto enable = Export<PFN_DrvEnableDriver>("DrvEnableDriver");
    EXPECT_NE(enable, nullptr);
    if (enable != nullptr) {
        EXPECT_TRUE(enable(DDI_DRIVER_VERSION_NT5_01, sizeof(table_), &table_));
    }
}

InstalledCvau::~InstalledCvau() {
    if (module_ != nullptr) {
        FreeLibrary(module_);
    }
}
