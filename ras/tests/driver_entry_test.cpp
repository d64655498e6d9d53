// The library's exports and its hook table, loaded from the driver directory as the engine
// loads it, and every hook's answer to a PDEV that is not the driver's.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "installed_cvau.h"
#include "pdev.h"

namespace {

class DriverEntryTest : public ::testing::Test {
protected:
    InstalledCvau cvau;
};

TEST_F(DriverEntryTest, EnableDriverHandsOverTheHooksInTheirOrder) {
    const std::vector<ULONG> expected = {
        INDEX_DrvEnablePDEV,  INDEX_DrvResetPDEV,         INDEX_DrvCompletePDEV,
        INDEX_DrvDisablePDEV, INDEX_DrvEnableSurface,     INDEX_DrvDisableSurface,
        INDEX_DrvBitBlt,      INDEX_DrvStretchBlt,        INDEX_DrvCopyBits,
        INDEX_DrvTextOut,     INDEX_DrvSendPage,          INDEX_DrvStrokePath,
        INDEX_DrvFillPath,    INDEX_DrvStrokeAndFillPath, INDEX_DrvDitherColor,
        INDEX_DrvLineTo,      INDEX_DrvStartPage,         INDEX_DrvPaint,
        INDEX_DrvEscape,      INDEX_DrvDrawEscape,        INDEX_DrvEndDoc,
        INDEX_DrvStartDoc,    INDEX_DrvGetGlyphMode,      INDEX_DrvFontManagement,
    };
    std::vector<ULONG> indices;
    for (const DRVFN& entry : cvau.Hooks()) {
        indices.push_back(entry.iFunc);
        EXPECT_NE(entry.pfn, nullptr) << entry.iFunc;
    }
    EXPECT_EQ(indices, expected);

    DRVENABLEDATA data{};
    const auto enable = cvau.Export<PFN_DrvEnableDriver>("DrvEnableDriver");
    ASSERT_TRUE(enable(DDI_DRIVER_VERSION_NT4, sizeof(data), &data));
    EXPECT_EQ(data.iDriverVersion, 0x20000u);
    EXPECT_EQ(data.c, 24u);
}

TEST_F(DriverEntryTest, EnableDriverRefusesOldEnginesAndShortRecords) {
    struct Case {
        ULONG engineVersion;
        ULONG size;
    };
    const auto enable = cvau.Export<PFN_DrvEnableDriver>("DrvEnableDriver");
    for (const Case& c : {Case{0x10000, 16}, Case{0x1FFFF, 16}, Case{0x30100, 15}}) {
        DRVENABLEDATA data{};
        SetLastError(0);
        EXPECT_FALSE(enable(c.engineVersion, c.size, &data)) << c.engineVersion << " " << c.size;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_DRIVER_LEVEL));
        EXPECT_EQ(data.pdrvfn, nullptr);
    }
}

TEST_F(DriverEntryTest, QueryDriverInfoTellsOnlyThatTheDriverRunsInUserMode) {
    struct Case {
        DWORD query;
        DWORD size;
        BOOL result;
        DWORD error;
        DWORD needed;
        DWORD answer;
    };
    const Case cases[] = {
        {DRVQUERY_USERMODE, 4, TRUE, 0, 4, 1},
        {DRVQUERY_USERMODE, 8, TRUE, 0, 4, 1},
        {DRVQUERY_USERMODE, 3, FALSE, ERROR_INSUFFICIENT_BUFFER, 4, 0},
        {2, 4, FALSE, ERROR_INVALID_PARAMETER, 0, 0},
    };
    const auto query = cvau.Export<PFN_DrvQueryDriverInfo>("DrvQueryDriverInfo");
    for (const Case& c : cases) {
        DWORD buffer[2] = {};
        DWORD needed = 0;
        SetLastError(0);
        EXPECT_EQ(query(c.query, buffer, c.size, &needed), c.result) << c.query << " " << c.size;
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(needed, c.needed);
        EXPECT_EQ(buffer[0], c.answer);
    }
}

TEST_F(DriverEntryTest, FixedAnswersToTheEnginesQuestions) {
    EXPECT_EQ(cvau.Hook<PFN_DrvDitherColor>(INDEX_DrvDitherColor)(nullptr, 0, 0x123456, nullptr),
              static_cast<ULONG>(DCR_HALFTONE));
    EXPECT_EQ(cvau.Hook<PFN_DrvGetGlyphMode>(INDEX_DrvGetGlyphMode)(nullptr, nullptr),
              static_cast<ULONG>(FO_HGLYPHS));

    struct Case {
        ULONG escape;
        DWORD asked;
        ULONG inputSize;
        ULONG answer;
    };
    const auto drawEscape = cvau.Hook<PFN_DrvDrawEscape>(INDEX_DrvDrawEscape);
    for (const Case& c :
         {Case{QUERYESCSUPPORT, QUERYESCSUPPORT, 4, 1}, Case{QUERYESCSUPPORT, PASSTHROUGH, 4, 0},
          Case{QUERYESCSUPPORT, QUERYESCSUPPORT, 2, 0}, Case{PASSTHROUGH, QUERYESCSUPPORT, 4, 0}}) {
        DWORD asked = c.asked;
        EXPECT_EQ(drawEscape(nullptr, c.escape, nullptr, nullptr, c.inputSize, &asked), c.answer)
            << c.escape << " " << c.asked << " " << c.inputSize;
    }
}

// Every hook that works on a PDEV refuses a null one and one whose end signature is broken:
// the ones that report an error set ERROR_INVALID_PARAMETER, the blits only fail.
TEST_F(DriverEntryTest, EveryHookRefusesABadPdev) {
    struct Case {
        const char* hook;
        std::function<ULONG_PTR(DHPDEV, SURFOBJ*)> call;
        bool setsError;
    };
    const InstalledCvau& d = cvau;
    RECTL rect{0, 0, 10, 10};
    POINTL point{0, 0};
    BRUSHOBJ brush{0, nullptr, 0};
    const std::vector<Case> cases = {
        {"DrvCompletePDEV",
         [&](DHPDEV p, SURFOBJ*) {
             d.Hook<PFN_DrvCompletePDEV>(INDEX_DrvCompletePDEV)(p, nullptr);
             return ULONG_PTR{0};
         },
         true},
        {"DrvDisablePDEV",
         [&](DHPDEV p, SURFOBJ*) {
             d.Hook<PFN_DrvDisablePDEV>(INDEX_DrvDisablePDEV)(p);
             return ULONG_PTR{0};
         },
         true},
        {"DrvEnableSurface",
         [&](DHPDEV p, SURFOBJ*) {
             return reinterpret_cast<ULONG_PTR>(
                 d.Hook<PFN_DrvEnableSurface>(INDEX_DrvEnableSurface)(p));
         },
         true},
        {"DrvDisableSurface",
         [&](DHPDEV p, SURFOBJ*) {
             d.Hook<PFN_DrvDisableSurface>(INDEX_DrvDisableSurface)(p);
             return ULONG_PTR{0};
         },
         true},
        {"DrvResetPDEV",
         [&](DHPDEV p, SURFOBJ*) {
             return ULONG_PTR(d.Hook<PFN_DrvResetPDEV>(INDEX_DrvResetPDEV)(p, p));
         },
         true},
        {"DrvBitBlt",
         [&](DHPDEV, SURFOBJ* s) {
             return ULONG_PTR(d.Hook<PFN_DrvBitBlt>(INDEX_DrvBitBlt)(
                 s, nullptr, nullptr, nullptr, nullptr, &rect, nullptr, nullptr, &brush, &point,
                 0xF0F0));
         },
         false},
        {"DrvCopyBits",
         [&](DHPDEV, SURFOBJ* s) {
             return ULONG_PTR(
                 d.Hook<PFN_DrvCopyBits>(INDEX_DrvCopyBits)(s, s, nullptr, nullptr, &rect, &point));
         },
         false},
        {"DrvStretchBlt",
         [&](DHPDEV, SURFOBJ* s) {
             return ULONG_PTR(d.Hook<PFN_DrvStretchBlt>(INDEX_DrvStretchBlt)(
                 s, s, nullptr, nullptr, nullptr, nullptr, nullptr, &rect, &rect, nullptr,
                 HALFTONE));
         },
         false},
        {"DrvTextOut",
         [&](DHPDEV, SURFOBJ* s) {
             return ULONG_PTR(d.Hook<PFN_DrvTextOut>(INDEX_DrvTextOut)(
                 s, nullptr, nullptr, nullptr, nullptr, nullptr, &brush, nullptr, &point, 0x0D0D));
         },
         true},
        {"DrvStrokePath",
         [&](DHPDEV, SURFOBJ* s) {
             return ULONG_PTR(d.Hook<PFN_DrvStrokePath>(INDEX_DrvStrokePath)(
                 s, nullptr, nullptr, nullptr, &brush, &point, nullptr, 0x0D0D));
         },
         true},
        {"DrvFillPath",
         [&](DHPDEV, SURFOBJ* s) {
             return ULONG_PTR(d.Hook<PFN_DrvFillPath>(INDEX_DrvFillPath)(
                 s, nullptr, nullptr, &brush, &point, 0x0D0D, FP_ALTERNATEMODE));
         },
         true},
        {"DrvStrokeAndFillPath",
         [&](DHPDEV, SURFOBJ* s) {
             return ULONG_PTR(d.Hook<PFN_DrvStrokeAndFillPath>(INDEX_DrvStrokeAndFillPath)(
                 s, nullptr, nullptr, nullptr, &brush, nullptr, &brush, &point, 0x0D0D,
                 FP_ALTERNATEMODE));
         },
         true},
        {"DrvPaint",
         [&](DHPDEV, SURFOBJ* s) {
             return ULONG_PTR(
                 d.Hook<PFN_DrvPaint>(INDEX_DrvPaint)(s, nullptr, &brush, &point, 0x0D0D));
         },
         true},
        {"DrvLineTo",
         [&](DHPDEV, SURFOBJ* s) {
             return ULONG_PTR(d.Hook<PFN_DrvLineTo>(INDEX_DrvLineTo)(s, nullptr, &brush, 0, 0, 5, 5,
                                                                     &rect, 0x0D0D));
         },
         true},
        {"DrvStartDoc",
         [&](DHPDEV, SURFOBJ* s) {
             return ULONG_PTR(d.Hook<PFN_DrvStartDoc>(INDEX_DrvStartDoc)(s, nullptr, 1));
         },
         true},
        {"DrvStartPage",
         [&](DHPDEV, SURFOBJ* s) {
             return ULONG_PTR(d.Hook<PFN_DrvStartPage>(INDEX_DrvStartPage)(s));
         },
         true},
        {"DrvSendPage",
         [&](DHPDEV, SURFOBJ* s) {
             return ULONG_PTR(d.Hook<PFN_DrvSendPage>(INDEX_DrvSendPage)(s));
         },
         true},
        {"DrvEndDoc",
         [&](DHPDEV, SURFOBJ* s) {
             return ULONG_PTR(d.Hook<PFN_DrvEndDoc>(INDEX_DrvEndDoc)(s, 0));
         },
         true},
    };

    auto broken = std::make_unique<PDEV>();
    broken->Signature = kPdevSignature;
    broken->EndSignature = 0x12345678;
    constexpr DWORD kUntouched = 0xDEAD;
    for (DHPDEV pdev : {DHPDEV{nullptr}, reinterpret_cast<DHPDEV>(broken.get())}) {
        SURFOBJ surface{};
        surface.dhpdev = pdev;
        for (const Case& c : cases) {
            SetLastError(kUntouched);
            EXPECT_EQ(c.call(pdev, &surface), ULONG_PTR{0}) << c.hook;
            EXPECT_EQ(GetLastError(), c.setsError ? ERROR_INVALID_PARAMETER : kUntouched) << c.hook;
        }
    }
    EXPECT_EQ(broken->Signature, kPdevSignature);
}

}  // namespace
