// DevQueryPrintEx through the export of the installed cvaui, against the forms of the layer's
// spooler.
#include "dev_query_print.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <platform_test_controls.h>

#include "devmode_bytes.h"
#include "devmode_defaults.h"
#include "drv_convert_devmode.h"
#include "installed_cvaui.h"
#include "test_printer.h"

namespace {

class DevQueryPrintExTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::UseVirtualClock({2024, 5, 3, 1, 9, 0, 0, 0});
        cvaui_ = LoadInstalledCvaui();
        ASSERT_NE(cvaui_, nullptr);
        query_ = CvauiExport<decltype(DevQueryPrintEx)>(cvaui_, "DevQueryPrintEx");
        ASSERT_NE(query_, nullptr);
        ASSERT_NO_FATAL_FAILURE(testing_support::InstallTestPrinter(
            DriverPrinterSetup(u"Card Printer", u"Corvanta Baltrem (V2)")));
        PRINTER_DEFAULTSW allAccess{nullptr, nullptr, PRINTER_ALL_ACCESS};
        std::u16string name = u"Card Printer";
        ASSERT_TRUE(OpenPrinterW(name.data(), &printer_, &allAccess));
    }
    void TearDown() override { ClosePrinter(printer_); }

    BOOL Query(DEVMODEW* devmode, std::vector<WCHAR>& error) {
        info_ = {sizeof(DEVQUERYPRINT_INFO),
                 1,
                 printer_,
                 devmode,
                 error.empty() ? nullptr : error.data(),
                 static_cast<DWORD>(error.size()),
                 0};
        return query_(&info_);
    }

    std::u16string CvauiText(UINT id) {
        WCHAR text[1024] = {};
        LoadStringW(cvaui_, id, text, 1024);
        return text;
    }

    void AddForm(std::u16string name, LONG width, LONG height) {
        FORM_INFO_1W form{FORM_USER, name.data(), {width, height}, {0, 0, width, height}};
        ASSERT_TRUE(AddFormW(printer_, 1, reinterpret_cast<LPBYTE>(&form)));
    }

    HMODULE cvaui_ = nullptr;
    decltype(DevQueryPrintEx)* query_ = nullptr;
    HANDLE printer_ = nullptr;
    DEVQUERYPRINT_INFO info_{};
};

DriverDevmode Baltrem() {
    DriverDevmode devmode;
    BuildDefaultDevmode(devmode, u"Corvanta Baltrem (V2)");
    return devmode;
}

DriverDevmode WithSize(SHORT width, SHORT length, SHORT source = DMBIN_AUTO) {
    DriverDevmode devmode = Baltrem();
    devmode.dm.dmFields = DM_PAPERWIDTH | DM_PAPERLENGTH | DM_DEFAULTSOURCE;
    devmode.dm.dmPaperWidth = width;
    devmode.dm.dmPaperLength = length;
    devmode.dm.dmDefaultSource = source;
    return devmode;
}

DriverDevmode WithPaperCode(SHORT paperCode, SHORT source = DMBIN_AUTO) {
    DriverDevmode devmode = Baltrem();
    devmode.dm.dmPaperSize = paperCode;
    devmode.dm.dmDefaultSource = source;
    return devmode;
}

DriverDevmode Unreadable() {
    DriverDevmode devmode = Baltrem();
    devmode.dm.dmSize = 100;
    devmode.dm.dmSpecVersion = 0;
    return devmode;
}

TEST_F(DevQueryPrintExTest, AJobWithoutADevmodeFits) {
    std::vector<WCHAR> error(64);
    EXPECT_TRUE(Query(nullptr, error));
}

TEST_F(DevQueryPrintExTest, TheDriversOwnDefaultsFitAndTheJobsDevmodeStays) {
    for (std::u16string driverName :
         {u"Corvanta Baltrem (V2)", u"Corvanta Tarvo (V2)", u"Corvanta Osprel/Mirel 2e (V2)"}) {
        SCOPED_TRACE(std::string(driverName.begin(), driverName.end()));
        std::u16string printerName = u"Printer " + driverName;
        ASSERT_NO_FATAL_FAILURE(
            testing_support::InstallTestPrinter(DriverPrinterSetup(printerName, driverName)));
        auto convert = CvauiExport<decltype(DrvConvertDevMode)>(cvaui_, "DrvConvertDevMode");
        DriverDevmode job;
        LONG size = sizeof(job);
        ASSERT_TRUE(convert(printerName.data(), nullptr, &job.dm, &size, kDriverDefaultDevmode));
        const DevmodeBytes before = BytesOf(job);
        std::vector<WCHAR> error(64);
        EXPECT_TRUE(Query(&job.dm, error));
        EXPECT_TRUE(DifferingOffsets(BytesOf(job), before).empty());
    }
}

TEST_F(DevQueryPrintExTest, RefusesWhatDoesNotFitWithItsReason) {
    AddForm(u"Wide Card", 85000, 53000);
    const struct {
        const char* label;
        DriverDevmode devmode;
        UINT refusal;  // 0: fits
    } cases[] = {
        {"custom size inside the card", WithSize(800, 500), 0},
        {"custom size wider than the card", WithSize(1000, 500), kTextCustomSizeTooLarge},
        {"custom size higher than the card", WithSize(800, 600), kTextCustomSizeTooLarge},
        {"a spooler form", WithSize(2159, 2794), 0},
        {"a spooler form fed by hand", WithSize(2159, 2794, DMBIN_MANUAL),
         kTextFormNotForManualFeed},
        {"a card-sized form fed by hand", WithSize(850, 530, DMBIN_MANUAL), 0},
        {"a card-sized form, envelope feed", WithSize(850, 530, DMBIN_ENVMANUAL), 0},
        {"a paper of the model", WithPaperCode(260), 0},
        {"a paper of the model fed by hand", WithPaperCode(260, DMBIN_MANUAL), 0},
        {"a paper of another model", WithPaperCode(257), kTextNoMatchingForm},
        {"settings that cannot be read", Unreadable(), kTextSettingsUnreadable},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<WCHAR> error(256, u'#');
        const BOOL fits = Query(&c.devmode.dm, error);
        if (c.refusal == 0) {
            EXPECT_TRUE(fits);
            continue;
        }
        EXPECT_FALSE(fits);
        const std::u16string reason = CvauiText(c.refusal);
        ASSERT_FALSE(reason.empty());
        EXPECT_EQ(std::u16string(error.data()), reason);
        EXPECT_EQ(info_.cchNeeded, reason.size() + 1);
    }
}

TEST_F(DevQueryPrintExTest, CutsTheReasonToTheCallersBuffer) {
    const std::u16string reason = CvauiText(kTextNoMatchingForm);
    ASSERT_GT(reason.size(), 4u);
    for (size_t chars :
         {size_t{0}, size_t{1}, size_t{4}, reason.size(), reason.size() + 1, reason.size() + 10}) {
        SCOPED_TRACE(chars);
        DriverDevmode devmode = WithPaperCode(257);
        std::vector<WCHAR> error(chars, u'#');
        EXPECT_FALSE(Query(&devmode.dm, error));
        EXPECT_EQ(info_.cchNeeded, reason.size() + 1);
        if (chars > 0) {
            const size_t kept = std::min(chars - 1, reason.size());
            EXPECT_EQ(std::u16string(error.data()), reason.substr(0, kept));
        }
    }
}

}  // namespace
