#include "card_job_fixture.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>

#include <platform_extensions.h>
#include <platform_test_controls.h>

#include "output_buffer.h"
#include "panel_records.h"
#include "side_preparation.h"
#include "test_printer.h"

namespace {

constexpr WCHAR kOutput[] = u"C:\\header-output.prn";

void ClearSide(SideSettings& side) {
    const SHORT orientation = side.sideOrientation;
    side = SideSettings{};
    side.sideOrientation = orientation;
}

}  // namespace

void MakeNeutral(DriverDevmode& devmode) {
    devmode.dm.dmCopies = 1;
    devmode.dm.dmPaperSize = 261;
    PrivateDevmode& p = devmode.priv;
    p.familyOneModel = 0;
    p.dddValue = 0;
    p.duplexMode = 0;
    p.documentPageCount = 0;
    p.handFeed = p.cardReject = 0;
    p.ejectSide = p.imageSizeMode = 0;
    p.cardLength = 0;
    p.colourFormatFront = p.colourFormatBack = 1;
    ClearSide(p.front);
    ClearSide(p.back);
    p.colourCorrection = 0;
    p.saffrelPrinting = 0;
    p.printSpeed = 1;
    p.dyeFilm = 0;
    p.dynamicUiOff = 1;
    p.colourPower = p.resinPower = p.overcoatPower = 50;
    p.imageUpDown = p.imageStart = p.imageEnd = 0;
    p.eraseBeforePrint = 0;
    p.eraseArea = CardArea{};
    p.eraseStartPower = p.eraseEndPower = p.writePower = 50;
    p.encodeOnly = p.verifyEncoding = p.concatMagStrings = p.jisEncoding = 0;
    p.autoEncodingSettings = p.coercivity = 0;
    std::fill(std::begin(p.trackBitsPerChar), std::end(p.trackBitsPerChar), 0);
    std::fill(std::begin(p.trackBitsPerInch), std::end(p.trackBitsPerInch), 0);
    p.laminateOnly = 0;
    p.laminateSides = 0;
    std::fill(std::begin(p.laminatorSettings), std::end(p.laminatorSettings), 0);
    std::fill(std::begin(p.printerStatus), std::end(p.printerStatus), 0);
}

void CardJobFixture::SetUp() {
    setenv("TZ", "UTC", 1);
    tzset();
    UseTestClock();
}

void CardJobFixture::TearDown() {
    ReleasePdev();
}

void CardJobFixture::ReleasePdev() {
    if (pdev_) {
        if (pdev_->OutputFile != nullptr) {
            CloseHandle(pdev_->OutputFile);
        }
        ReleaseSideBuffers(*pdev_);
        FreeSidePanels(*pdev_, CardSide::Front);
        FreeSidePanels(*pdev_, CardSide::Back);
        HeapDestroy(pdev_->Heap);
        pdev_.reset();
    }
    if (page_ != nullptr) {
        EngUnlockSurface(page_);
        EngDeleteSurface(reinterpret_cast<HSURF>(pageBitmap_));
        page_ = nullptr;
    }
    if (printer_ != nullptr) {
        ClosePrinter(printer_);
        printer_ = nullptr;
    }
}

PDEV& CardJobFixture::NewPdev(const std::u16string& driver) {
    ReleasePdev();
    auto [known, added] = printers_.try_emplace(
        driver, u"Header Printer " + std::u16string(1, u'A' + printers_.size()));
    printerName_ = known->second;
    if (added) {
        InstallCardPrinter(printerName_, driver, u"C:\\header-port.prn");
    }
    printer_ = testing_support::OpenTestPrinter(printerName_, PRINTER_ALL_ACCESS);
    pdev_ = std::make_unique<PDEV>();
    PDEV& pdev = *pdev_;
    pdev.Signature = pdev.EndSignature = kPdevSignature;
    pdev.Devmode = CardDevmode(driver, printerName_);
    MakeNeutral(pdev.Devmode);
    pdev.Printer = printer_;
    pdev.Heap = HeapCreate(0, 8192, 0);
    pdev.PageWidthDots = 1016;
    pdev.PageHeightDots = 642;
    pdev.SideIsFront = 1;
    ResetOutputBuffer(pdev);
    pdev.OutputFile = CreateFileW(kOutput, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(pdev.OutputFile, INVALID_HANDLE_VALUE);
    outputPath_ = *platform::HostPath(kOutput);
    for (const char16_t* name : {u"ES_FWVersion", u"ES_FilmManufacturer", u"PrintheadPosition",
                                 u"ES_ColourLength", u"ES_ResinLength"}) {
        SetPrinterData(name, std::nullopt);
    }
    platform::UseVirtualClock({2024, 5, 3, 1, 9, 0, 0, 0});
    return pdev;
}

void CardJobFixture::SetPrinterData(const std::u16string& name, std::optional<DWORD> value) {
    std::u16string valueName = name;
    if (value) {
        DWORD data = *value;
        ASSERT_EQ(SetPrinterDataW(printer_, valueName.data(), REG_DWORD,
                                  reinterpret_cast<LPBYTE>(&data), sizeof(data)),
                  static_cast<DWORD>(ERROR_SUCCESS));
    } else {
        DeletePrinterDataW(printer_, valueName.data());
    }
}

void CardJobFixture::SetPrinterText(const std::u16string& name, const std::u16string& text) {
    std::u16string valueName = name, data = text;
    ASSERT_EQ(
        SetPrinterDataW(printer_, valueName.data(), REG_SZ, reinterpret_cast<LPBYTE>(data.data()),
                        static_cast<DWORD>((data.size() + 1) * sizeof(WCHAR))),
        static_cast<DWORD>(ERROR_SUCCESS));
}

void CardJobFixture::SetPrinterBinary(const std::u16string& name, const std::vector<BYTE>& bytes) {
    std::u16string valueName = name;
    std::vector<BYTE> data = bytes;
    ASSERT_EQ(SetPrinterDataW(printer_, valueName.data(), REG_BINARY, data.data(),
                              static_cast<DWORD>(data.size())),
              static_cast<DWORD>(ERROR_SUCCESS));
}

void CardJobFixture::GivePanels(CardSide side, DWORD mask, DWORD length) {
    DWORD sizes[kFrontPanelRecords] = {};
    for (DWORD type = 0; type < kFrontPanelRecords; ++type) {
        sizes[type] = (mask & (1u << type)) ? length : 0;
    }
    ASSERT_TRUE(AllocSidePanels(*pdev_, side, sizes));
    for (DWORD type = 0; type < kFrontPanelRecords; ++type) {
        PanelRecord& record = SidePanel(*pdev_, side, type);
        if (record.data != nullptr) {
            record.length = length;
            record.inked = 1;
        }
    }
}

const SURFOBJ& CardJobFixture::Page() {
    if (page_ == nullptr) {
        const SIZEL size{pdev_->PageWidthDots, pdev_->PageHeightDots};
        pageBitmap_ = EngCreateBitmap(size, 0, BMF_24BPP, BMF_TOPDOWN, nullptr);
        page_ = EngLockSurface(reinterpret_cast<HSURF>(pageBitmap_));
    }
    return *page_;
}

std::string CardJobFixture::Output() {
    FlushOutput(*pdev_);
    std::ifstream file(outputPath_, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
