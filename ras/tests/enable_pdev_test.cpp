// DrvEnablePDEV, DrvCompletePDEV and DrvEnableSurface of the installed library on printers of
// the test's spooler: the page geometry per model and paper as GDIINFO reports it, the colour
// information, DEVINFO and the page surface.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "card_printer.h"
#include "installed_cvau.h"
#include "layer_probes.h"
#include "test_printer.h"

namespace {

constexpr char16_t kPrinter[] = u"Card Printer";

// A PDEV of the installed library with its page surface, ended at the end of the scope.
class EnabledPdev {
public:
    EnabledPdev(const InstalledCvau& cvau, HANDLE printer, DEVMODEW* devmode) : cvau_(cvau) {
        std::u16string name = kPrinter;
        pdev_ = cvau.Hook<PFN_DrvEnablePDEV>(INDEX_DrvEnablePDEV)(
            devmode, nullptr, HS_DDI_MAX, patterns, sizeof(gdiInfo),
            reinterpret_cast<ULONG*>(&gdiInfo), sizeof(devInfo), &devInfo, device_.Handle(),
            name.data(), printer);
        error = GetLastError();
        if (pdev_ == nullptr) {
            return;
        }
        device_.Attach(pdev_);
        cvau.Hook<PFN_DrvCompletePDEV>(INDEX_DrvCompletePDEV)(pdev_, device_.Handle());
        surface = cvau.Hook<PFN_DrvEnableSurface>(INDEX_DrvEnableSurface)(pdev_);
    }
    ~EnabledPdev() {
        if (surface != nullptr) {
            cvau_.Hook<PFN_DrvDisableSurface>(INDEX_DrvDisableSurface)(pdev_);
        }
        if (pdev_ != nullptr) {
            cvau_.Hook<PFN_DrvDisablePDEV>(INDEX_DrvDisablePDEV)(pdev_);
        }
    }
    EnabledPdev(const EnabledPdev&) = delete;
    EnabledPdev& operator=(const EnabledPdev&) = delete;

    const PDEV* Pdev() const { return reinterpret_cast<const PDEV*>(pdev_); }

    HSURF patterns[HS_DDI_MAX] = {};
    GDIINFO gdiInfo{};
    DEVINFO devInfo{};
    HSURF surface = nullptr;
    DWORD error = 0;

private:
    const InstalledCvau& cvau_;
    testing_support::EngineDevice device_;
    DHPDEV pdev_ = nullptr;
};

class EnablePdevTest : public ::testing::Test {
protected:
    void SetUp() override { UseTestClock(); }

    HANDLE Printer(const std::u16string& driverName) {
        InstallCardPrinter(kPrinter, driverName);
        return testing_support::OpenTestPrinter(kPrinter);
    }

    InstalledCvau cvau;
};

struct GeometryCase {
    const char* name;
    const char16_t* driver;
    std::function<void(DriverDevmode&)> adjust;
    SIZEL resolution;  // ulHorzRes, ulVertRes
    SIZEL physicalSize;
    POINTL physicalOffset;
    SIZEL millimetres;  // ulHorzSize, ulVertSize
    SIZEL surface;
};

void PrintTo(const GeometryCase& c, std::ostream* out) {
    *out << c.name;
}

void Portrait(DriverDevmode& devmode) {
    devmode.priv.appDeterminesOrientation = 0;
    devmode.priv.front.sideOrientation = 1;
}

void WhiteBorder(DriverDevmode& devmode) {
    devmode.dm.dmPaperSize = 258;
}

std::function<void(DriverDevmode&)> CardLength(SHORT imageSizeMode, WORD lengthTenths) {
    return [=](DriverDevmode& devmode) {
        devmode.priv.imageSizeMode = imageSizeMode;
        devmode.priv.cardLength = lengthTenths;
    };
}

const GeometryCase kGeometryCases[] = {
    {"landscape card",
     kBaltremDriver,
     [](DriverDevmode&) {},
     {1016, 642},
     {1016, 642},
     {0, 0},
     {86, 54},
     {1016, 642}},
    {"portrait card from the front's side orientation",
     kBaltremDriver,
     Portrait,
     {642, 1016},
     {642, 1016},
     {0, 0},
     {54, 86},
     {642, 1016}},
    {"white border",
     kBaltremDriver,
     WhiteBorder,
     {986, 596},
     {1016, 642},
     {15, 23},
     {83, 50},
     {986, 642}},
    {"white border portrait",
     kBaltremDriver,
     [](DriverDevmode& devmode) {
         WhiteBorder(devmode);
         Portrait(devmode);
     },
     {596, 986},
     {642, 1016},
     {23, 15},
     {50, 83},
     {642, 986}},
    {"reverse-transfer card whatever the paper",
     kTarvoDriver,
     WhiteBorder,
     {1036, 664},
     {1036, 664},
     {0, 0},
     {87, 56},
     {1036, 664}},
    {"reverse-transfer portrait",
     kTarvoDriver,
     Portrait,
     {664, 1036},
     {664, 1036},
     {0, 0},
     {56, 87},
     {664, 1036}},
    {"model 22 long card",
     u"Corvanta Osprel Pro Wynmar (V2)",
     CardLength(3, 1400),
     {1654, 642},
     {1654, 642},
     {0, 0},
     {140, 54},
     {1654, 642}},
    {"model 22 standard card",
     u"Corvanta Osprel Pro Wynmar (V2)",
     CardLength(2, 1400),
     {1016, 642},
     {1016, 642},
     {0, 0},
     {86, 54},
     {1016, 642}},
    {"model 41 140 mm card",
     u"Ostrivan Pro Wynmar (V2)",
     CardLength(6, 1400),
     {1654, 642},
     {1654, 642},
     {0, 0},
     {140, 54},
     {1654, 642}},
    {"model 1 tape",
     u"Corvanta K-Range (V2)",
     CardLength(4, 3048),
     {3600, 642},
     {3600, 642},
     {0, 0},
     {304, 54},
     {3600, 642}},
    {"model 1 single image",
     u"Corvanta K-Range (V2)",
     CardLength(0, 3048),
     {1016, 642},
     {1016, 642},
     {0, 0},
     {86, 54},
     {1016, 642}},
};

class PageGeometryTest : public EnablePdevTest,
                         public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(PageGeometryTest, GdiInfoAndSurfaceFollowTheCardAndItsOrientation) {
    const GeometryCase& c = GetParam();
    const HANDLE printer = Printer(c.driver);
    DriverDevmode devmode = CardDevmode(c.driver, kPrinter);
    c.adjust(devmode);
    EnabledPdev pdev(cvau, printer, &devmode.dm);
    ASSERT_NE(pdev.Pdev(), nullptr) << "error " << pdev.error;
    const GDIINFO& info = pdev.gdiInfo;
    EXPECT_EQ(info.ulHorzRes, static_cast<ULONG>(c.resolution.cx));
    EXPECT_EQ(info.ulVertRes, static_cast<ULONG>(c.resolution.cy));
    EXPECT_EQ(info.ulPanningHorzRes, info.ulHorzRes);
    EXPECT_EQ(info.ulPanningVertRes, info.ulVertRes);
    EXPECT_EQ(info.szlPhysSize.cx, c.physicalSize.cx);
    EXPECT_EQ(info.szlPhysSize.cy, c.physicalSize.cy);
    EXPECT_EQ(info.ptlPhysOffset.x, c.physicalOffset.x);
    EXPECT_EQ(info.ptlPhysOffset.y, c.physicalOffset.y);
    EXPECT_EQ(info.ulHorzSize, static_cast<ULONG>(c.millimetres.cx));
    EXPECT_EQ(info.ulVertSize, static_cast<ULONG>(c.millimetres.cy));

    ASSERT_NE(pdev.surface, nullptr);
    SURFOBJ* surface = EngLockSurface(pdev.surface);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->sizlBitmap.cx, c.surface.cx);
    EXPECT_EQ(surface->sizlBitmap.cy, c.surface.cy);
    EXPECT_EQ(surface->iBitmapFormat, static_cast<ULONG>(BMF_24BPP));
    EXPECT_GT(surface->lDelta, 0);  // top-down
    EXPECT_EQ(testing_support::SurfaceHooks(pdev.surface), 0x5FBu);
    EXPECT_EQ(surface->dhpdev, reinterpret_cast<DHPDEV>(const_cast<PDEV*>(pdev.Pdev())));
    EngUnlockSurface(surface);
}

INSTANTIATE_TEST_SUITE_P(Cards, PageGeometryTest, ::testing::ValuesIn(kGeometryCases),
                         [](const auto& test) {
                             std::string name;
                             for (const char c : std::string(test.param.name)) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

TEST_F(EnablePdevTest, CapabilitiesOfAnOrdinaryCard) {
    const HANDLE printer = Printer(kBaltremDriver);
    DriverDevmode devmode = CardDevmode(kBaltremDriver, kPrinter);
    EnabledPdev pdev(cvau, printer, &devmode.dm);
    ASSERT_NE(pdev.Pdev(), nullptr);
    const GDIINFO& info = pdev.gdiInfo;
    EXPECT_EQ(info.ulVersion, 0x101u);
    EXPECT_EQ(info.ulTechnology, static_cast<ULONG>(DT_RASPRINTER));
    EXPECT_EQ(info.cBitsPixel, 24u);
    EXPECT_EQ(info.cPlanes, 1u);
    EXPECT_EQ(info.ulNumColors, 8u);
    EXPECT_EQ(info.flTextCaps, 0x780Fu);
    EXPECT_EQ(info.ulLogPixelsX, 300u);
    EXPECT_EQ(info.ulLogPixelsY, 300u);
    EXPECT_EQ(info.ulAspectXY, 424u);
    EXPECT_EQ(info.denStyleStep, 12);
    EXPECT_EQ(info.ulNumPalReg, 2u);
    EXPECT_EQ(info.ulHTPatternSize, static_cast<ULONG>(HT_PATSIZE_16x16_M));
    EXPECT_EQ(info.ulHTOutputFormat, static_cast<ULONG>(HT_FORMAT_4BPP));
    EXPECT_EQ(info.flHTFlags, static_cast<ULONG>(HT_FLAG_HAS_BLACK_DYE));
    EXPECT_EQ(info.ulDevicePelsDPI, 300u);
    const COLORINFO& colour = info.ciDevice;
    const std::pair<const CIECHROMA*, CIECHROMA> chromas[] = {
        {&colour.Red, {6810, 3050, 2897}},
        {&colour.Green, {2260, 6550, 6056}},
        {&colour.Blue, {1810, 500, 1047}},
        {&colour.Cyan, {2000, 2450, 6912}},
        {&colour.Magenta, {5210, 2100, 3732}},
        {&colour.Yellow, {4750, 5100, 9120}},
        {&colour.AlignmentWhite, {3324, 3474, 10000}},
    };
    for (const auto& [actual, expected] : chromas) {
        EXPECT_EQ(actual->x, expected.x);
        EXPECT_EQ(actual->y, expected.y);
        EXPECT_EQ(actual->Y, expected.Y);
    }
    EXPECT_EQ(colour.RedGamma, 10000);
    EXPECT_EQ(colour.GreenGamma, 10000);
    EXPECT_EQ(colour.BlueGamma, 10000);
    EXPECT_EQ(colour.MagentaInCyanDye, 1422);
    EXPECT_EQ(colour.YellowInCyanDye, 952);
    EXPECT_EQ(colour.CyanInMagentaDye, 787);
    EXPECT_EQ(colour.YellowInMagentaDye, 495);
    EXPECT_EQ(colour.CyanInYellowDye, 324);
    EXPECT_EQ(colour.MagentaInYellowDye, 248);

    const DEVINFO& devInfo = pdev.devInfo;
    EXPECT_EQ(devInfo.flGraphicsCaps, 0x13Du);
    EXPECT_EQ(devInfo.iDitherFormat, static_cast<ULONG>(BMF_24BPP));
    EXPECT_EQ(devInfo.cxDither, 24);
    EXPECT_EQ(devInfo.cyDither, 24);
    EXPECT_EQ(devInfo.cFonts, 0u);
    EXPECT_EQ(testing_support::PaletteMode(devInfo.hpalDefault), static_cast<ULONG>(PAL_RGB));
    for (HSURF pattern : pdev.patterns) {
        EXPECT_EQ(pattern, nullptr);
    }
    EXPECT_EQ(pdev.Pdev()->CopyCount, 1);
    EXPECT_EQ(pdev.Pdev()->HalftoneInfo->colorAdjustment.caRedGamma, 10000);
}

// At 600 dots across and 300 down the two resolutions change places with the orientation; the
// physical width, the style step and the device's pels follow the horizontal one.
TEST_F(EnablePdevTest, GdiInfoAtANonSquareResolution) {
    const HANDLE printer = Printer(kBaltremDriver);
    struct Case {
        const char* name;
        bool portrait;
        ULONG logPixelsX, logPixelsY, aspectX, aspectY, aspectXY, horzSize, vertSize;
    };
    const Case cases[] = {
        {"landscape", false, 300, 600, 600, 300, 848, 43, 54},
        {"portrait", true, 600, 300, 300, 600, 424, 54, 43},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriverDevmode devmode = CardDevmode(kBaltremDriver, kPrinter);
        devmode.priv.resolutionX = 600;
        devmode.priv.resolutionY = 300;
        if (c.portrait) {
            Portrait(devmode);
        }
        EnabledPdev pdev(cvau, printer, &devmode.dm);
        ASSERT_NE(pdev.Pdev(), nullptr) << "error " << pdev.error;
        const GDIINFO& info = pdev.gdiInfo;
        EXPECT_EQ(info.ulLogPixelsX, c.logPixelsX);
        EXPECT_EQ(info.ulLogPixelsY, c.logPixelsY);
        EXPECT_EQ(info.ulAspectX, c.aspectX);
        EXPECT_EQ(info.ulAspectY, c.aspectY);
        EXPECT_EQ(info.ulAspectXY, c.aspectXY);
        EXPECT_EQ(info.ulHorzSize, c.horzSize);
        EXPECT_EQ(info.ulVertSize, c.vertSize);
        EXPECT_EQ(info.denStyleStep, 24);
        EXPECT_EQ(info.ulDevicePelsDPI, 600u);
    }
}

// "CurDevHTInfo" replaces the colour information only when it is exactly one record long.
TEST_F(EnablePdevTest, StoredHalftoneInformationOfExactlyOneRecord) {
    const HANDLE printer = Printer(kBaltremDriver);
    const HANDLE administered = testing_support::OpenTestPrinter(kPrinter, PRINTER_ALL_ACCESS);
    struct Case {
        DWORD size;
        LONG redX;
        ULONG pelsDpi;
    };
    for (const Case& c : {Case{132, 1234, 600}, Case{131, 6810, 300}, Case{140, 6810, 300}}) {
        std::vector<BYTE> stored(c.size, 0);
        const DWORD pelsDpi = 600;
        const LONG redX = 1234;
        std::memcpy(&stored[8], &pelsDpi, sizeof(pelsDpi));
        std::memcpy(&stored[12], &redX, sizeof(redX));
        ASSERT_EQ(SetPrinterDataW(administered, const_cast<LPWSTR>(u"CurDevHTInfo"), REG_BINARY,
                                  stored.data(), c.size),
                  static_cast<DWORD>(ERROR_SUCCESS));
        DriverDevmode devmode = CardDevmode(kBaltremDriver, kPrinter);
        EnabledPdev pdev(cvau, printer, &devmode.dm);
        ASSERT_NE(pdev.Pdev(), nullptr);
        EXPECT_EQ(pdev.gdiInfo.ciDevice.Red.x, c.redX) << c.size;
        EXPECT_EQ(pdev.gdiInfo.ulDevicePelsDPI, c.pelsDpi) << c.size;
    }
    ClosePrinter(administered);
}

TEST_F(EnablePdevTest, SettingsThatGiveNoPageAreRefused) {
    const HANDLE printer = Printer(u"Corvanta K-Range (V2)");
    struct Case {
        const char* name;
        std::function<void(DriverDevmode&)> adjust;
    };
    const Case cases[] = {
        {"custom length of 0", CardLength(4, 0)},
        {"custom length beyond the page's range", CardLength(4, 30000)},
        {"no x resolution", [](DriverDevmode& devmode) { devmode.priv.resolutionX = 0; }},
        {"negative y resolution", [](DriverDevmode& devmode) { devmode.priv.resolutionY = -300; }},
    };
    for (const Case& c : cases) {
        DriverDevmode devmode = CardDevmode(u"Corvanta K-Range (V2)", kPrinter);
        c.adjust(devmode);
        EnabledPdev pdev(cvau, printer, &devmode.dm);
        EXPECT_EQ(pdev.Pdev(), nullptr) << c.name;
        EXPECT_EQ(pdev.error, static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << c.name;
    }
}

// The printer's driver decides the model; the caller's device name (at most 31 characters)
// and settings are laid over its defaults.
TEST_F(EnablePdevTest, TheCallersDevmodeIsMergedOverThePrintersModel) {
    const HANDLE printer = Printer(kTarvoDriver);
    EnabledPdev withoutDevmode(cvau, printer, nullptr);
    ASSERT_NE(withoutDevmode.Pdev(), nullptr);
    const DriverDevmode& defaults = withoutDevmode.Pdev()->Devmode;
    EXPECT_EQ(defaults.priv.modelCode, 57);
    EXPECT_EQ(std::u16string(defaults.dm.dmDeviceName), kTarvoDriver);
    EXPECT_EQ(withoutDevmode.gdiInfo.ulHorzRes, 1036u);

    DEVMODEW publicOnly{};
    const std::u16string longName = u"An application's device name that is long";
    std::copy_n(longName.begin(), CCHDEVICENAME, publicOnly.dmDeviceName);  // no terminator
    publicOnly.dmSize = sizeof(DEVMODEW);
    publicOnly.dmSpecVersion = DM_SPECVERSION;
    publicOnly.dmFields = DM_COPIES | DM_ORIENTATION;
    publicOnly.dmCopies = 3;
    publicOnly.dmOrientation = DMORIENT_PORTRAIT;
    EnabledPdev merged(cvau, printer, &publicOnly);
    ASSERT_NE(merged.Pdev(), nullptr);
    EXPECT_EQ(std::u16string(merged.Pdev()->Devmode.dm.dmDeviceName),
              u"An application's device name th");
    EXPECT_EQ(merged.Pdev()->Devmode.priv.modelCode, 57);
    EXPECT_EQ(merged.Pdev()->CopyCount, 3);
    EXPECT_EQ(merged.gdiInfo.ulHorzRes, 664u);
}

}  // namespace
