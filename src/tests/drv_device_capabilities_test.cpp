// DrvDeviceCapabilities through the export of the installed cvaui, on printers of the layer's
// spooler.
#include "drv_device_capabilities.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <platform_test_controls.h>

#include "devmode_defaults.h"
#include "installed_cvaui.h"
#include "language_modules.h"
#include "test_printer.h"

namespace {

struct Paper {
    WORD code;
    LONG width;
    LONG length;
    UINT nameId;
};

struct Bin {
    WORD code;
    UINT nameId;
};

const std::vector<Bin> kTwoBins = {{7, 10220}, {4, 10230}};
const std::vector<Paper> kCardPrinterPapers = {
    {261, 544, 860, 10300}, {260, 544, 860, 10310}, {258, 544, 860, 10320}};
const std::vector<Paper> kExtendedSizePapers = {
    {266, 544, 860, 10553},  {267, 544, 860, 10554},  {268, 544, 860, 10555}, {256, 0, 0, 10556},
    {271, 544, 1090, 10557}, {272, 544, 1280, 10558}, {273, 544, 1400, 10559}};

class DrvDeviceCapabilitiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::UseVirtualClock({2024, 5, 3, 1, 9, 0, 0, 0});
        cvaui_ = LoadInstalledCvaui();
        ASSERT_NE(cvaui_, nullptr);
        capabilities_ =
            CvauiExport<decltype(DrvDeviceCapabilities)>(cvaui_, "DrvDeviceCapabilities");
        ASSERT_NE(capabilities_, nullptr);
        StoreLangId(2057);
        english_ = LoadLibraryW(u"C:\\Windows\\system32\\spool\\drivers\\x64\\3\\cvameng.dll");
        ASSERT_NE(english_, nullptr);
    }

    HANDLE Printer(std::u16string driverName) {
        std::u16string printerName = u"Printer " + driverName;
        testing_support::InstallTestPrinter(DriverPrinterSetup(printerName, driverName));
        HANDLE printer = nullptr;
        EXPECT_TRUE(OpenPrinterW(printerName.data(), &printer, nullptr));
        return printer;
    }

    DWORD Ask(HANDLE printer, WORD capability, void* output, DEVMODEW* devmode = nullptr) {
        return capabilities_(printer, nullptr, capability, output, devmode);
    }

    std::u16string EnglishText(UINT id) {
        WCHAR text[256] = {};
        LoadStringW(english_, id, text, 256);
        return text;
    }

    HMODULE cvaui_ = nullptr;
    HMODULE english_ = nullptr;
    decltype(DrvDeviceCapabilities)* capabilities_ = nullptr;
};

TEST_F(DrvDeviceCapabilitiesTest, ListsTheModelsPapersAndBins) {
    const struct {
        std::u16string driverName;
        std::vector<Paper> papers;
        std::vector<Bin> bins;
    } models[] = {
        {u"Corvanta Osprel/Mirel 2e (V2)",
         {{257, 544, 860, 10330}, {258, 544, 860, 10320}},
         kTwoBins},
        {u"Corvanta K-Range (V2)",
         {{261, 544, 860, 10300},
          {256, 0, 0, 10354},
          {262, 544, 1016, 10350},
          {263, 544, 1524, 10351},
          {264, 544, 2032, 10352},
          {265, 544, 3048, 10353}},
         kTwoBins},
        {u"Corvanta Osprel Pro Wynmar (V2)", kExtendedSizePapers, kTwoBins},
        {u"Ostrivan Pro Wynmar (V2)", kExtendedSizePapers, kTwoBins},
        {u"Corvanta Tarvo (V2)", {{261, 562, 877, 10300}}, {{7, 10220}}},
        {u"Vistrobe VB7500 (V2)", {{261, 562, 877, 10300}}, {{7, 10220}}},
        {u"Corvanta Baltrem (V2)", kCardPrinterPapers, kTwoBins},
        {u"Corvanta Fessik (V2)", kCardPrinterPapers, kTwoBins},
        {u"Noverra Pro (V2)", kCardPrinterPapers, kTwoBins},
        {u"Some Other Driver", kCardPrinterPapers, kTwoBins},
    };
    for (const auto& model : models) {
        SCOPED_TRACE(std::string(model.driverName.begin(), model.driverName.end()));
        HANDLE printer = Printer(model.driverName);
        const DWORD paperCount = static_cast<DWORD>(model.papers.size());
        ASSERT_EQ(Ask(printer, DC_PAPERS, nullptr), paperCount);
        std::vector<WORD> codes(paperCount);
        std::vector<POINT> sizes(paperCount);
        std::vector<WCHAR> names(paperCount * 64, u'#');
        EXPECT_EQ(Ask(printer, DC_PAPERS, codes.data()), paperCount);
        EXPECT_EQ(Ask(printer, DC_PAPERSIZE, sizes.data()), paperCount);
        EXPECT_EQ(Ask(printer, DC_PAPERNAMES, names.data()), paperCount);
        for (size_t i = 0; i < model.papers.size(); ++i) {
            const Paper& paper = model.papers[i];
            EXPECT_EQ(codes[i], paper.code);
            EXPECT_EQ(sizes[i].x, paper.width);
            EXPECT_EQ(sizes[i].y, paper.length);
            EXPECT_EQ(std::u16string(&names[i * 64]), EnglishText(paper.nameId));
            EXPECT_FALSE(EnglishText(paper.nameId).empty());
        }
        std::vector<WCHAR> mediaNames(paperCount * 64);
        EXPECT_EQ(Ask(printer, DC_MEDIAREADY, mediaNames.data()), paperCount);
        EXPECT_EQ(mediaNames, names);

        const DWORD binCount = static_cast<DWORD>(model.bins.size());
        std::vector<WORD> bins(binCount);
        std::vector<WCHAR> binNames(binCount * 24, u'#');
        EXPECT_EQ(Ask(printer, DC_BINS, bins.data()), binCount);
        EXPECT_EQ(Ask(printer, DC_BINNAMES, binNames.data()), binCount);
        for (size_t i = 0; i < model.bins.size(); ++i) {
            EXPECT_EQ(bins[i], model.bins[i].code);
            EXPECT_EQ(std::u16string(&binNames[i * 24]), EnglishText(model.bins[i].nameId));
        }
        ClosePrinter(printer);
    }
}

TEST_F(DrvDeviceCapabilitiesTest, TheMergedDevmodesModelDecides) {
    HANDLE printer = Printer(u"Corvanta Baltrem (V2)");
    DriverDevmode tarvo;
    BuildDefaultDevmode(tarvo, u"Corvanta Tarvo (V2)");
    POINT size{};
    EXPECT_EQ(Ask(printer, DC_PAPERSIZE, &size, &tarvo.dm), 1u);
    EXPECT_EQ(size.x, 562);
    EXPECT_EQ(size.y, 877);
    ClosePrinter(printer);
}

TEST_F(DrvDeviceCapabilitiesTest, APrivatePartOfAnotherSizeListsNoPapers) {
    HANDLE printer = Printer(u"Corvanta Baltrem (V2)");
    DriverDevmode devmode;
    BuildDefaultDevmode(devmode, u"Corvanta Baltrem (V2)");
    devmode.dm.dmDriverExtra = 504;
    for (WORD capability : {DC_PAPERS, DC_PAPERSIZE, DC_PAPERNAMES, DC_MEDIAREADY}) {
        SCOPED_TRACE(capability);
        EXPECT_EQ(Ask(printer, capability, nullptr, &devmode.dm), 0u);
    }
    EXPECT_EQ(Ask(printer, DC_BINS, nullptr, &devmode.dm), 2u);
    ClosePrinter(printer);
}

TEST_F(DrvDeviceCapabilitiesTest, NamesNeedALanguageModule) {
    HANDLE printer = Printer(u"Corvanta Baltrem (V2)");
    RemoveLanguageModules();
    std::vector<WCHAR> names(3 * 64);
    EXPECT_EQ(Ask(printer, DC_PAPERNAMES, names.data()), 0u);
    EXPECT_EQ(Ask(printer, DC_BINNAMES, names.data()), 0u);
    EXPECT_EQ(Ask(printer, DC_PAPERS, nullptr), 3u);
    ClosePrinter(printer);
}

TEST_F(DrvDeviceCapabilitiesTest, AnswersTheFixedCapabilities) {
    HANDLE printer = Printer(u"Corvanta Baltrem (V2)");
    const struct {
        WORD capability;
        DWORD answer;
    } cases[] = {
        {DC_FIELDS, 0x7703},
        {DC_MINEXTENT, 1 | 1 << 16},
        {DC_MAXEXTENT, 544 | 3048 << 16},
        {DC_DUPLEX, 1},
        {DC_SIZE, 220},
        {DC_EXTRA, 3312},
        {DC_VERSION, 0x401},
        {DC_DRIVER, 0x400},
        {DC_TRUETYPE, 1},
        {DC_ORIENTATION, 270},
        {DC_COPIES, 0x7FFF},
        {DC_BINADJUST, 0},
        {DC_EMF_COMPLIANT, 1},
        {DC_COLLATE, 0},
        {DC_STAPLE, 0},
        {DC_COLORDEVICE, 1},
        {23, 0xFFFFFFFF},
        {31, 0xFFFFFFFF},
        {33, 0xFFFFFFFF},
        {0, 0xFFFFFFFF},
        {1000, 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capability);
        EXPECT_EQ(Ask(printer, c.capability, nullptr), c.answer);
    }
    LONG resolutions[2] = {};
    EXPECT_EQ(Ask(printer, DC_ENUMRESOLUTIONS, resolutions), 1u);
    EXPECT_EQ(resolutions[0], 300);
    EXPECT_EQ(resolutions[1], 300);
    for (WORD capability : {DC_FILEDEPENDENCIES, DC_DATATYPE_PRODUCED}) {
        WCHAR text[64] = {u'#'};
        EXPECT_EQ(Ask(printer, capability, text), 0u);
        EXPECT_EQ(text[0], u'\0');
    }
    ClosePrinter(printer);
}

TEST_F(DrvDeviceCapabilitiesTest, ADevmodeThatCannotBeReadIsAnError) {
    HANDLE printer = Printer(u"Corvanta Baltrem (V2)");
    DriverDevmode devmode;
    BuildDefaultDevmode(devmode, u"Corvanta Baltrem (V2)");
    devmode.dm.dmSize = 100;
    devmode.dm.dmSpecVersion = 0;
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(Ask(printer, DC_PAPERS, nullptr, &devmode.dm), 0xFFFFFFFFu);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    ClosePrinter(printer);
}

}  // namespace
