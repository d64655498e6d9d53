#include <memory>

#include <platform_extensions.h>

#include "fake_driver_printer.h"
#include "spooler_fixture.h"

namespace {

using namespace spooler_test;

// Printers whose driver's configuration module is the fake driver: it records its events in
// the printer's data and waits in the printer event, as the card driver does.
class DriverEvents : public ::testing::Test {
protected:
    void SetUp() override {
        UseVirtualTime();
        ASSERT_TRUE(tools::InstallDriverFiles({testing_support::kFakeDriverModule}));
        driver_ = std::make_unique<testing_support::InstalledFakeDriver>();
        driver_->Controls().waitInPrinterEvent(10000);
    }

    static void AddDriver() {
        std::u16string name = u"Recording Driver";
        std::u16string module = testing_support::kFakeDriverModule;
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
        HANDLE printer = OpenTestPrinter(printerName);
        std::u16string name = valueName;
        DWORD type = 0, value = 0, needed = 0;
        GetPrinterDataW(printer, name.data(), &type, reinterpret_cast<LPBYTE>(&value), 4, &needed);
        ClosePrinter(printer);
        return value;
    }

    // Each printer's events run on its own queue.
    static void WaitUntilBothAreIdle() {
        for (const char16_t* printer : {u"First", u"Second"})
            ASSERT_TRUE(platform::spooler::WaitForSpoolerIdle(printer, 60000));
    }

private:
    std::unique_ptr<testing_support::InstalledFakeDriver> driver_;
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
    WaitUntilBothAreIdle();
    AddDriver();
    WaitUntilBothAreIdle();
    for (const char16_t* printer : {u"First", u"Second"}) {
        EXPECT_EQ(Data(printer, u"UpgradeLevel"), 1u);
        EXPECT_EQ(Data(printer, u"InitializeEvents"), 1u);
        HANDLE handle = OpenTestPrinter(printer);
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
