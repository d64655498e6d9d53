// Matching DEVMODEs against the forms of the layer's spooler.
#include "match_devmode_form.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <windows.h>

#include "devmode_bytes.h"
#include "devmode_defaults.h"
#include "installed_cvaui.h"
#include "test_printer.h"

namespace {

class MatchDevmodeFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(testing_support::InstallTestPrinter(
            DriverPrinterSetup(u"Card Printer", u"Corvanta Baltrem (V2)")));
        PRINTER_DEFAULTSW allAccess{nullptr, nullptr, PRINTER_ALL_ACCESS};
        std::u16string name = u"Card Printer";
        ASSERT_TRUE(OpenPrinterW(name.data(), &printer_, &allAccess));
        badgePaperCode_ = AddForm(u"Badge 54.4 x 85.9", 54400, 85900);
        nameTagPaperCode_ = AddForm(u"Name Tag", 60000, 90000);
    }
    void TearDown() override { ClosePrinter(printer_); }

    // Adds a form; the paper code it will have is its position in the list + 1.
    SHORT AddForm(std::u16string name, LONG width, LONG height) {
        FORM_INFO_1W form{FORM_USER, name.data(), {width, height}, {0, 0, width, height}};
        EXPECT_TRUE(AddFormW(printer_, 1, reinterpret_cast<LPBYTE>(&form)));
        DWORD needed = 0;
        DWORD count = 0;
        EnumFormsW(printer_, 1, nullptr, 0, &needed, &count);
        std::vector<BYTE> block(needed);
        EXPECT_TRUE(EnumFormsW(printer_, 1, block.data(), needed, &needed, &count));
        const auto* forms = reinterpret_cast<const FORM_INFO_1W*>(block.data());
        for (DWORD i = 0; i < count; ++i) {
            if (std::u16string(forms[i].pName) == name) {
                return static_cast<SHORT>(i + 1);
            }
        }
        ADD_FAILURE() << "form not listed";
        return 0;
    }

    int Match(DriverDevmode& devmode, FormRecord& record) {
        return MatchDevmodeForm(printer_, &devmode.dm, sizeof(devmode), &record);
    }

    HANDLE printer_ = nullptr;
    SHORT badgePaperCode_ = 0;
    SHORT nameTagPaperCode_ = 0;
};

DriverDevmode DevmodeWithSize(SHORT width, SHORT length) {
    DriverDevmode devmode;
    BuildDefaultDevmode(devmode, u"Corvanta Baltrem (V2)");
    devmode.dm.dmFields = DM_PAPERWIDTH | DM_PAPERLENGTH;
    devmode.dm.dmPaperWidth = width;
    devmode.dm.dmPaperLength = length;
    return devmode;
}

TEST_F(MatchDevmodeFormTest, ASizeWithin1MillimetreTakesTheFirstSuchForm) {
    DriverDevmode devmode = DevmodeWithSize(540, 860);
    FormRecord record{};
    ASSERT_EQ(Match(devmode, record), kFormMatched);
    EXPECT_EQ(devmode.dm.dmPaperSize, badgePaperCode_);
    EXPECT_EQ(devmode.dm.dmPaperWidth, 544);
    EXPECT_EQ(devmode.dm.dmPaperLength, 859);
    EXPECT_TRUE(devmode.dm.dmFields & DM_FORMNAME);
    EXPECT_EQ(std::u16string(devmode.dm.dmFormName), u"Badge 54.4 x 85.9");
    EXPECT_EQ(std::u16string(record.name), u"Badge 54.4 x 85.9");
    EXPECT_EQ(record.width, 544);
    EXPECT_EQ(record.height, 859);
}

TEST_F(MatchDevmodeFormTest, ASizeWithoutAFormIsACustomFormOfThatSize) {
    DriverDevmode devmode = DevmodeWithSize(700, 1000);
    const DevmodeBytes before = BytesOf(devmode);
    FormRecord record;
    std::memset(&record, 0xEE, sizeof(record));
    ASSERT_EQ(Match(devmode, record), kFormCustom);
    EXPECT_TRUE(DifferingOffsets(BytesOf(devmode), before).empty());
    EXPECT_EQ(record.name[0], u'\0');
    EXPECT_EQ(record.width, 700);
    EXPECT_EQ(record.height, 1000);
    EXPECT_EQ(record.left, 0);
    EXPECT_EQ(record.right, 700);
    EXPECT_EQ(record.top, 1000);
    EXPECT_EQ(record.bottom, 0);
}

TEST_F(MatchDevmodeFormTest, AFormNameMatchesIgnoringCase) {
    const struct {
        std::u16string formName;
        SHORT paperCode;
        int expected;
    } cases[] = {
        {u"name TAG", 0, kFormMatched},
        {u"Name Tag", 269, kFormMatched},
        {u"Name Tags", 0, kFormNotMatched},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paperCode);
        DriverDevmode devmode;
        BuildDefaultDevmode(devmode, u"Corvanta Baltrem (V2)");
        devmode.dm.dmFields = DM_FORMNAME | (c.paperCode != 0 ? DM_PAPERSIZE : 0);
        devmode.dm.dmPaperSize = c.paperCode;
        std::memcpy(devmode.dm.dmFormName, c.formName.c_str(), (c.formName.size() + 1) * 2);
        FormRecord record{};
        ASSERT_EQ(Match(devmode, record), c.expected);
        if (c.expected == kFormMatched) {
            EXPECT_EQ(std::u16string(devmode.dm.dmFormName), u"Name Tag");
            EXPECT_EQ(devmode.dm.dmPaperSize, nameTagPaperCode_);
            EXPECT_EQ(devmode.dm.dmPaperWidth, 600);
            EXPECT_EQ(devmode.dm.dmPaperLength, 900);
        }
    }
}

// A paper code without a length and width is one of the model's card papers, with the
// card's size, or no match.
TEST_F(MatchDevmodeFormTest, APaperCodeMatchesTheModelsOwnPapers) {
    const struct {
        std::u16string driverName;
        SHORT paperCode;
        int expected;
        SHORT width;
        SHORT length;
    } cases[] = {
        {u"Corvanta Baltrem (V2)", 261, kFormMatched, 544, 860},
        {u"Corvanta Baltrem (V2)", 258, kFormMatched, 544, 860},
        {u"Corvanta Baltrem (V2)", 257, kFormNotMatched, 544, 860},
        {u"Corvanta Osprel/Mirel 2e (V2)", 257, kFormMatched, 544, 860},
        {u"Corvanta K-Range (V2)", 265, kFormMatched, 544, 860},
        {u"Corvanta Osprel Pro Wynmar (V2)", 256, kFormMatched, 544, 860},
        {u"Corvanta Osprel Pro Wynmar (V2)", 261, kFormNotMatched, 544, 860},
        {u"Corvanta Tarvo (V2)", 261, kFormMatched, 562, 877},
        {u"Corvanta Tarvo (V2)", 260, kFormNotMatched, 562, 877},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.paperCode << " " << c.driverName.size());
        DriverDevmode devmode;
        BuildDefaultDevmode(devmode, c.driverName.c_str());
        devmode.dm.dmPaperSize = c.paperCode;
        FormRecord record{};
        EXPECT_EQ(Match(devmode, record), c.expected);
        EXPECT_EQ(devmode.dm.dmPaperSize, c.paperCode);
        EXPECT_EQ(devmode.dm.dmPaperWidth, c.width);
        EXPECT_EQ(devmode.dm.dmPaperLength, c.length);
        if (c.expected == kFormMatched) {  // the card form the paper is printed on
            EXPECT_EQ(std::u16string(record.name), kCardForm.name);
            EXPECT_EQ(record.width, kCardForm.width);
            EXPECT_EQ(record.height, kCardForm.height);
        }
    }
}

TEST_F(MatchDevmodeFormTest, APaperCodeNeedsThisDriversPrivatePart) {
    DriverDevmode devmode;
    BuildDefaultDevmode(devmode, u"Corvanta Baltrem (V2)");
    std::vector<uint8_t> longer(4096, 0);
    std::memcpy(longer.data(), &devmode, sizeof(devmode));
    WriteValue(longer.data(), 70, 2, 3316);
    FormRecord record{};
    EXPECT_EQ(MatchDevmodeForm(printer_, reinterpret_cast<DEVMODEW*>(longer.data()), longer.size(),
                               &record),
              kFormNotMatched);
    devmode.dm.dmDriverExtra = 0;
    EXPECT_EQ(Match(devmode, record), kFormNotMatched);
    EXPECT_EQ(devmode.dm.dmPaperWidth, 0) << "the paper size stays";
}

TEST_F(MatchDevmodeFormTest, RefusesADevmodeLargerThanItsBufferAndAPrinterWithoutForms) {
    DriverDevmode devmode = DevmodeWithSize(540, 860);
    const DevmodeBytes before = BytesOf(devmode);
    FormRecord record{};
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(MatchDevmodeForm(printer_, &devmode.dm, sizeof(devmode) - 1, &record),
              kFormNotMatched);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(DifferingOffsets(BytesOf(devmode), before).empty());

    EXPECT_EQ(MatchDevmodeForm(nullptr, &devmode.dm, sizeof(devmode), &record), kFormNotMatched);
    EXPECT_TRUE(DifferingOffsets(BytesOf(devmode), before).empty());
}

}  // namespace
