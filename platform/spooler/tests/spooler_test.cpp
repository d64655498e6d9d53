#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <platform_test_controls.h>
#include <windows.h>
#include <winspool.h>

#include "spooler_fixture.h"

namespace {

using namespace spooler_test;

// The printer's driver names the package's modules, which are not installed: no driver event
// runs.
tools::PrinterSetup CardPrinter() {
    return {u"Card Printer", u"Corvanta Baltrem (V2)", u"FILE:", u"cvau.dll", u"cvaui.dll", {}};
}

class Spooler : public ::testing::Test {
protected:
    void SetUp() override { testing_support::InstallTestPrinter(CardPrinter()); }
};

TEST_F(Spooler, ReportsThePrinterAndItsDriver) {
    HANDLE printer = OpenTestPrinter(u"CARD printer");
    const auto info2 =
        Sized([&](BYTE* b, DWORD s, DWORD* n) { return GetPrinterW(printer, 2, b, s, n); });
    const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(info2.data());
    EXPECT_EQ(std::u16string(info->pPrinterName), u"Card Printer");
    EXPECT_EQ(std::u16string(info->pDriverName), u"Corvanta Baltrem (V2)");
    EXPECT_EQ(std::u16string(info->pPortName), u"FILE:");
    EXPECT_EQ(std::u16string(info->pDatatype), u"RAW");
    EXPECT_EQ(info->pDevMode, nullptr);

    const auto level1 = Sized([&](BYTE* b, DWORD s, DWORD* n) {
        return GetPrinterDriverW(printer, nullptr, 1, b, s, n);
    });
    EXPECT_EQ(std::u16string(reinterpret_cast<const DRIVER_INFO_1W*>(level1.data())->pName),
              u"Corvanta Baltrem (V2)");
    const auto level2 = Sized([&](BYTE* b, DWORD s, DWORD* n) {
        return GetPrinterDriverW(printer, nullptr, 2, b, s, n);
    });
    const auto* driver = reinterpret_cast<const DRIVER_INFO_2W*>(level2.data());
    EXPECT_EQ(driver->cVersion, 3u);
    EXPECT_EQ(std::u16string(driver->pEnvironment), u"Windows x64");
    EXPECT_EQ(std::u16string(driver->pDriverPath),
              u"C:\\Windows\\system32\\spool\\drivers\\x64\\3\\cvau.dll");
    EXPECT_EQ(std::u16string(driver->pConfigFile),
              u"C:\\Windows\\system32\\spool\\drivers\\x64\\3\\cvaui.dll");
    EXPECT_FALSE(GetPrinterDriverW(printer, nullptr, 3, nullptr, 0, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
    ClosePrinter(printer);
}

// Installers copy a driver's files into the version folder of this directory.
TEST(SpoolerDriverDirectory, IsTheLocalEnvironmentsFolderOfDrivers) {
    const std::u16string expected = u"C:\\Windows\\system32\\spool\\drivers\\x64";
    const auto block = Sized([](BYTE* b, DWORD s, DWORD* n) {
        return GetPrinterDriverDirectoryW(nullptr, nullptr, 1, b, s, n);
    });
    EXPECT_EQ(block.size(), (expected.size() + 1) * sizeof(WCHAR));
    EXPECT_EQ(std::u16string(reinterpret_cast<const WCHAR*>(block.data())), expected);

    struct Case {
        std::u16string server;
        std::u16string environment;
        DWORD level;
        DWORD error;
    };
    const Case cases[] = {
        {u"", u"Windows x64", 1, ERROR_SUCCESS},
        {u"\\\\other", u"", 1, ERROR_INVALID_NAME},
        {u"", u"Windows NT x86", 1, ERROR_INVALID_ENVIRONMENT},
        {u"", u"", 2, ERROR_INVALID_LEVEL},
    };
    for (auto c : cases) {
        WCHAR directory[MAX_PATH] = {};
        DWORD needed = 0;
        SetLastError(ERROR_SUCCESS);
        const BOOL done = GetPrinterDriverDirectoryW(c.server.data(), c.environment.data(), c.level,
                                                     reinterpret_cast<LPBYTE>(directory),
                                                     sizeof(directory), &needed);
        EXPECT_EQ(done, c.error == ERROR_SUCCESS);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

// The printer's stored DEVMODE goes out as the dmSize + dmDriverExtra bytes it states; a value
// shorter than its header or than those sizes is damaged and goes out as none.
TEST_F(Spooler, HandsOutOnlyAWholeStoredDevmode) {
    struct Case {
        const char* name;
        size_t storedBytes;
        WORD size;
        WORD driverExtra;
        size_t handedBytes;  // 0: no DEVMODE
    };
    const Case cases[] = {
        {"whole", 230, 220, 8, 228},
        {"shorter than its stated sizes", 72, 220, 3312, 0},
        {"shorter than its header", 70, 220, 0, 0},
        {"stating a size below its header", 220, 60, 0, 0},
    };
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                            u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Card Printer", 0,
                            KEY_ALL_ACCESS, &key),
              ERROR_SUCCESS);
    HANDLE printer = OpenTestPrinter(u"Card Printer");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> stored(c.storedBytes, 0x5A);
        auto* devmode = reinterpret_cast<DEVMODEW*>(stored.data());
        std::fill(std::begin(devmode->dmDeviceName), std::end(devmode->dmDeviceName), u'\0');
        if (c.storedBytes >= 72) {
            devmode->dmSize = c.size;
            devmode->dmDriverExtra = c.driverExtra;
        }
        ASSERT_EQ(RegSetValueExW(key, u"Default DevMode", 0, REG_BINARY, stored.data(),
                                 static_cast<DWORD>(stored.size())),
                  ERROR_SUCCESS);
        const auto block =
            Sized([&](BYTE* b, DWORD s, DWORD* n) { return GetPrinterW(printer, 2, b, s, n); });
        const DEVMODEW* handed = reinterpret_cast<const PRINTER_INFO_2W*>(block.data())->pDevMode;
        if (c.handedBytes == 0) {
            EXPECT_EQ(handed, nullptr);
            continue;
        }
        ASSERT_NE(handed, nullptr);
        const auto* bytes = reinterpret_cast<const BYTE*>(handed);
        EXPECT_EQ(std::vector<BYTE>(bytes, bytes + c.handedBytes),
                  std::vector<BYTE>(stored.begin(), stored.begin() + c.handedBytes));
    }
    ClosePrinter(printer);
    RegCloseKey(key);
}

TEST_F(Spooler, RefusesBadNamesDuplicatesAndUnknownDrivers) {
    HANDLE printer = nullptr;
    std::u16string missing = u"No Such Printer";
    EXPECT_FALSE(OpenPrinterW(missing.data(), &printer, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));

    struct Case {
        std::u16string printer;
        std::u16string driver;
        DWORD error;
    };
    const Case cases[] = {
        {u"card printer", u"Corvanta Baltrem (V2)", ERROR_PRINTER_ALREADY_EXISTS},
        {u"Back\\Slash", u"Corvanta Baltrem (V2)", ERROR_INVALID_PRINTER_NAME},
        {u"Com,ma", u"Corvanta Baltrem (V2)", ERROR_INVALID_PRINTER_NAME},
        {u"Other", u"Unknown Driver", ERROR_UNKNOWN_PRINTER_DRIVER},
    };
    for (auto c : cases) {
        std::u16string port = u"FILE:";
        PRINTER_INFO_2W info{};
        info.pPrinterName = c.printer.data();
        info.pDriverName = c.driver.data();
        info.pPortName = port.data();
        EXPECT_EQ(AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info)), nullptr);
        EXPECT_EQ(GetLastError(), c.error) << std::string(c.printer.begin(), c.printer.end());
    }
}

TEST_F(Spooler, PrinterDataKeepsTypeAndBytes) {
    HANDLE printer = OpenTestPrinter(u"Card Printer", PRINTER_ALL_ACCESS);
    DWORD pages = 5;
    std::u16string pagesName = u"iPagesInDoc";
    std::u16string docName = u"DocumentName";
    std::u16string doc = u"Badges";
    ASSERT_EQ(
        SetPrinterDataW(printer, pagesName.data(), REG_DWORD, reinterpret_cast<LPBYTE>(&pages), 4),
        0u);
    ASSERT_EQ(SetPrinterDataW(printer, docName.data(), REG_SZ, reinterpret_cast<LPBYTE>(doc.data()),
                              static_cast<DWORD>(doc.size() * 2)),
              0u);  // no terminator

    HANDLE reader = OpenTestPrinter(u"Card Printer");
    DWORD type = 0;
    DWORD needed = 0;
    EXPECT_EQ(GetPrinterDataW(reader, docName.data(), &type, nullptr, 0, &needed),
              static_cast<DWORD>(ERROR_MORE_DATA));
    EXPECT_EQ(needed, 12u);
    WCHAR text[8] = {};
    EXPECT_EQ(
        GetPrinterDataW(reader, docName.data(), &type, reinterpret_cast<LPBYTE>(text), 4, &needed),
        static_cast<DWORD>(ERROR_MORE_DATA));
    EXPECT_EQ(
        GetPrinterDataW(reader, docName.data(), &type, reinterpret_cast<LPBYTE>(text), 16, &needed),
        0u);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(std::u16string(text), u"Badges");

    DWORD value = 0;
    EXPECT_EQ(GetPrinterDataW(reader, pagesName.data(), &type, reinterpret_cast<LPBYTE>(&value), 4,
                              &needed),
              0u);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(value, 5u);
    std::u16string missing = u"Missing";
    EXPECT_EQ(GetPrinterDataW(reader, missing.data(), &type, reinterpret_cast<LPBYTE>(&value), 4,
                              &needed),
              static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(DeletePrinterDataW(printer, pagesName.data()), 0u);
    EXPECT_EQ(GetPrinterDataW(reader, pagesName.data(), &type, reinterpret_cast<LPBYTE>(&value), 4,
                              &needed),
              static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    ClosePrinter(reader);
    ClosePrinter(printer);
}

// A value that changes size while it is read: each read gives the value whole, or its new size
// with ERROR_MORE_DATA.
TEST_F(Spooler, PrinterDataReadWhileItChangesSizeIsWholeOrTooLarge) {
    HANDLE printer = OpenTestPrinter(u"Card Printer", PRINTER_ALL_ACCESS);
    std::u16string name = u"Changing";
    std::vector<BYTE> shortValue(4, 0x11), longValue(40, 0x22);
    ASSERT_EQ(SetPrinterDataW(printer, name.data(), REG_BINARY, shortValue.data(), 4), 0u);
    std::atomic<bool> done = false;
    std::thread writer([&] {
        for (int i = 0; !done; ++i) {
            std::vector<BYTE>& value = i % 2 != 0 ? longValue : shortValue;
            SetPrinterDataW(printer, name.data(), REG_BINARY, value.data(),
                            static_cast<DWORD>(value.size()));
        }
    });
    HANDLE reader = OpenTestPrinter(u"Card Printer");
    for (int i = 0; i < 500; ++i) {
        BYTE data[8] = {};
        DWORD type = 0;
        DWORD needed = 0;
        const DWORD status =
            GetPrinterDataW(reader, name.data(), &type, data, sizeof data, &needed);
        if (status == ERROR_SUCCESS) {
            EXPECT_EQ(needed, 4u);
            EXPECT_EQ(data[3], 0x11);
        } else {
            EXPECT_EQ(status, static_cast<DWORD>(ERROR_MORE_DATA));
            EXPECT_EQ(needed, 40u);
        }
    }
    done = true;
    writer.join();
    ClosePrinter(reader);
    ClosePrinter(printer);
}

TEST_F(Spooler, ClosedAndDeletedPrintersAreGone) {
    HANDLE printer = OpenTestPrinter(u"Card Printer", PRINTER_ALL_ACCESS);
    ASSERT_TRUE(ClosePrinter(printer));
    EXPECT_FALSE(ClosePrinter(printer));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(GetPrinterW(printer, 2, nullptr, 0, nullptr));

    printer = OpenTestPrinter(u"Card Printer", PRINTER_ALL_ACCESS);
    ASSERT_TRUE(DeletePrinter(printer));
    DWORD needed = 0;
    EXPECT_FALSE(GetPrinterW(printer, 2, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
    ClosePrinter(printer);
    EXPECT_TRUE(tools::InstallPrinter(CardPrinter()));
}

}  // namespace
