// The two language monitors as the spooler loads them: from the driver directory, through
// their one export.
#include <string>

#include <gtest/gtest.h>

#include <platform_extensions.h>
#include <platform_test_controls.h>
#include <windows.h>
#include <winsplp.h>

#include "driver_files.h"

namespace {

using InitializeFunction = LPMONITOREX(WINAPI*)(LPWSTR registryPath);

LPMONITOREX LoadMonitor(const std::u16string& module) {
    EXPECT_TRUE(tools::InstallDriverFiles({module}));
    const HMODULE loaded =
        LoadLibraryW((u"C:\\Windows\\system32\\spool\\drivers\\x64\\3\\" + module).c_str());
    EXPECT_NE(loaded, nullptr) << GetLastError();
    const auto initialize =
        reinterpret_cast<InitializeFunction>(GetProcAddress(loaded, "InitializePrintMonitor"));
    EXPECT_NE(initialize, nullptr);
    if (initialize == nullptr)
        return nullptr;
    std::u16string path = u"System\\CurrentControlSet\\Control\\Print\\Monitors\\" + module;
    return initialize(path.data());
}

TEST(MonitorModules, BothHandOutTheLanguageMonitorTable) {
    platform::UseVirtualClock({2026, 4, 3, 9, 9, 0, 0, 0});
    for (const char16_t* module : {u"cvamon.dll", u"trvmon.dll"}) {
        SCOPED_TRACE(platform::Utf16ToUtf8(module));
        const LPMONITOREX table = LoadMonitor(module);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->dwMonitorSize, 136u);
        const MONITOR& entries = table->Monitor;
        for (const void* present :
             {reinterpret_cast<const void*>(entries.pfnOpenPortEx),
              reinterpret_cast<const void*>(entries.pfnStartDocPort),
              reinterpret_cast<const void*>(entries.pfnWritePort),
              reinterpret_cast<const void*>(entries.pfnReadPort),
              reinterpret_cast<const void*>(entries.pfnEndDocPort),
              reinterpret_cast<const void*>(entries.pfnClosePort),
              reinterpret_cast<const void*>(entries.pfnGetPrinterDataFromPort)})
            EXPECT_NE(present, nullptr);
        for (const void* absent : {reinterpret_cast<const void*>(entries.pfnEnumPorts),
                                   reinterpret_cast<const void*>(entries.pfnOpenPort),
                                   reinterpret_cast<const void*>(entries.pfnAddPort),
                                   reinterpret_cast<const void*>(entries.pfnAddPortEx),
                                   reinterpret_cast<const void*>(entries.pfnConfigurePort),
                                   reinterpret_cast<const void*>(entries.pfnDeletePort),
                                   reinterpret_cast<const void*>(entries.pfnSetPortTimeOuts),
                                   reinterpret_cast<const void*>(entries.pfnXcvOpenPort),
                                   reinterpret_cast<const void*>(entries.pfnXcvDataPort),
                                   reinterpret_cast<const void*>(entries.pfnXcvClosePort)})
            EXPECT_EQ(absent, nullptr);
    }
}

}  // namespace
