#include "spooler/despooler.h"
#include "spooler_fixture.h"

namespace {

using namespace spooler_test;

class DriverEvents : public ::testing::Test {
protected:
    void SetUp() override {
        UseVirtualTime();
        const auto directory = HostPathOf("c/Windows/system32/spool/drivers/x64/3");
        std::filesystem::create_directories(directory);
        std::filesystem::copy_file(EVENT_RECORDER_MODULE, directory / "eventrec.so");
    }

    static void AddDriver() {
        std::u16string name = u"Recording Driver";
        std::u16string module = u"eventrec.dll";
        DRIVER_INFO_2W driver{3, name.data(), nullptr, module.data(), module.data(), module.data()};
        ASSERT_TRUE(AddPrinterDriverW(nullptr, 2, reinterpret_cast<LPBYTE>(&driver)));
    }

    static void AddPrinter(const char16_t* printerName) {
        std::u16string name = printerName;
        std::u16string driver = u"Recording Driver";
        std::u16string port = u"FILE:";
        PRINTER_INFO_2W info{};
        info.pPrinterName = name.data();
        info.pDriverName = driver.data();
        info.pPortName = port.data();
        HANDLE printer = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
        ASSERT_NE(printer, nullptr);
        ClosePrinter(printer);
    }

    static DWORD Data(const char16_t* printerName, const char16_t* valueName) {
        HANDLE printer = OpenPrinter(printerName);
        std::u16string name = valueName;
        DWORD type = 0, value = 0, needed = 0;
        GetPrinterDataW(printer, name.data(), &type, reinterpret_cast<LPBYTE>(&value), 4, &needed);
        ClosePrinter(printer);
        return value;
    }
};

TEST_F(DriverEvents, NewPrinterIsInitialisedOnceAfterTheDriversWait) {
    AddDriver();
    AddPrinter(u"Card Printer");
    ASSERT_TRUE(platform::spooler::WaitForSpoolerIdle(u"Card Printer", 60000));
    EXPECT_EQ(Data(u"Card Printer", u"InitializeEvents"), 1u);
    EXPECT_EQ(Data(u"Card Printer", u"InitializeWait"), 10000u);  // on the virtual clock
    EXPECT_GE(GetTickCount(), 10000u);
    EXPECT_FALSE(platform::spooler::WaitForSpoolerIdle(u"Card Printer", 0) &&
                 Data(u"Card Printer", u"InitializeEvents") != 1u);
}

TEST_F(DriverEvents, ReplacedDriverUpgradesEveryPrinterThatUsesIt) {
    AddDriver();
    AddPrinter(u"First");
    AddPrinter(u"Second");
    ASSERT_TRUE(platform::spooler::WaitForSpoolerIdle(u"First", 60000));
    AddDriver();
    ASSERT_TRUE(platform::spooler::WaitForSpoolerIdle(u"First", 60000));
    for (const char16_t* printer : {u"First", u"Second"}) {
        EXPECT_EQ(Data(printer, u"UpgradeLevel"), 1u);
        EXPECT_EQ(Data(printer, u"InitializeEvents"), 1u);
        HANDLE handle = OpenPrinter(printer);
        std::u16string name = u"OldDriverDirectory";
        WCHAR directory[MAX_PATH] = {};
        DWORD type = 0, needed = 0;
        EXPECT_EQ(GetPrinterDataW(handle, name.data(), &type, reinterpret_cast<LPBYTE>(directory),
                                  sizeof directory, &needed),
                  0u);
        EXPECT_EQ(std::u16string(directory), u"C:\\Windows\\system32\\spool\\drivers\\x64\\3");
        ClosePrinter(handle);
    }
}

TEST_F(DriverEvents, MissingModuleOrExportIsNoError) {
    InstallPrinter(u"Plain Printer", u"FILE:");  // its driver's module does not exist
    EXPECT_TRUE(platform::spooler::WaitForSpoolerIdle(u"Plain Printer", 60000));
    EXPECT_EQ(Data(u"Plain Printer", u"InitializeEvents"), 0u);
}

}  // namespace
