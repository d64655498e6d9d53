#include "devmode_merge.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "devmode_bytes.h"
#include "devmode_defaults.h"

namespace {

constexpr char16_t kCardPrinter[] = u"KVT CX 2100 (V2)";  // model 16

DriverDevmode Defaults(const char16_t* name) {
    DriverDevmode devmode;
    BuildDefaultDevmode(devmode, name);
    return devmode;
}

const DEVMODEW* AsDevmode(const std::vector<uint8_t>& bytes) {
    return reinterpret_cast<const DEVMODEW*>(bytes.data());
}

bool SamePrivatePart(const DriverDevmode& a, const DriverDevmode& b) {
    return std::memcmp(&a.priv, &b.priv, sizeof(PrivateDevmode)) == 0;
}

// `content` as a 220-byte caller with this driver's private part, merged into `devmode`.
DriverDevmode MergedFullCaller(DriverDevmode devmode, const DriverDevmode& content) {
    const auto caller = CallerDevmode(content, 220, 0x401, 3312);
    EXPECT_TRUE(MergeDevmode(devmode, AsDevmode(caller), caller.size()));
    return devmode;
}

TEST(MergeDevmode, WithoutCallerSucceedsAndChangesNothing) {
    DriverDevmode devmode = Defaults(kCardPrinter);
    const DriverDevmode before = devmode;
    EXPECT_TRUE(MergeDevmode(devmode, nullptr, 0));
    EXPECT_EQ(std::memcmp(&devmode, &before, sizeof(devmode)), 0);
}

TEST(MergeDevmode, Caller188WithoutPrivatePartTakesItsPublicFields) {
    DriverDevmode content = Defaults(kCardPrinter);
    content.dm.dmFields =
        DM_ORIENTATION | DM_COPIES | DM_DEFAULTSOURCE | DM_YRESOLUTION | DM_TTOPTION | DM_DUPLEX;
    content.dm.dmOrientation = DMORIENT_PORTRAIT;
    content.dm.dmCopies = 3;
    content.dm.dmDefaultSource = DMBIN_MANUAL;
    content.dm.dmYResolution = 600;
    content.dm.dmTTOption = 2;
    const auto caller = CallerDevmode(content, 188, 0x320, 0);
    DriverDevmode devmode = Defaults(kCardPrinter);
    const DriverDevmode before = devmode;

    ASSERT_TRUE(MergeDevmode(devmode, AsDevmode(caller), caller.size()));
    EXPECT_EQ(devmode.dm.dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(devmode.dm.dmCopies, 3);
    EXPECT_EQ(devmode.dm.dmDefaultSource, DMBIN_MANUAL);
    EXPECT_EQ(devmode.dm.dmYResolution, 600);
    EXPECT_EQ(devmode.dm.dmTTOption, 2);
    EXPECT_EQ(devmode.dm.dmFields, before.dm.dmFields);
    EXPECT_TRUE(SamePrivatePart(devmode, before));
}

TEST(MergeDevmode, CallersOf212And220BytesBringTheirPrivatePart) {
    const struct {
        uint16_t publicSize;
        uint16_t specVersion;
    } callers[] = {{212, 0x400}, {220, 0x401}};
    for (const auto& shape : callers) {
        SCOPED_TRACE(shape.publicSize);
        DriverDevmode content = Defaults(kCardPrinter);
        content.dm.dmFields = DM_COPIES;
        content.dm.dmCopies = 5;
        content.priv.sharpness = 2;
        content.priv.back.overcoatHoleType = 3;
        content.priv.eraseArea = {10, 20, 30, 40};
        const auto caller = CallerDevmode(content, shape.publicSize, shape.specVersion, 3312);
        DriverDevmode devmode = Defaults(kCardPrinter);

        ASSERT_TRUE(MergeDevmode(devmode, AsDevmode(caller), caller.size()));
        EXPECT_EQ(devmode.dm.dmCopies, 5);
        EXPECT_EQ(devmode.dm.dmSize, 220);
        EXPECT_EQ(devmode.dm.dmSpecVersion, 0x401);
        EXPECT_EQ(devmode.priv.sharpness, 2);
        EXPECT_EQ(devmode.priv.back.overcoatHoleType, 3);
        EXPECT_EQ(devmode.priv.eraseArea.height, 40);
    }
}

TEST(MergeDevmode, PrivatePartWithoutSignatureIsIgnored) {
    DriverDevmode content = Defaults(kCardPrinter);
    content.dm.dmFields = DM_DUPLEX;
    content.dm.dmDuplex = DMDUP_VERTICAL;
    content.priv.signature = 0x12345678;
    content.priv.duplexMode = 2;
    content.priv.sharpness = 2;
    DriverDevmode devmode = Defaults(kCardPrinter);
    const DriverDevmode before = devmode;

    devmode = MergedFullCaller(devmode, content);
    EXPECT_EQ(devmode.dm.dmDuplex, DMDUP_VERTICAL);
    EXPECT_TRUE(SamePrivatePart(devmode, before));
}

TEST(MergeDevmode, DuplexModeFollowsDmDuplexExceptBackOnly) {
    const struct {
        SHORT dmDuplex;
        SHORT callerDuplexMode;
        SHORT expected;
    } cases[] = {{2, 0, 1}, {3, 0, 1}, {2, 2, 2}, {1, 1, 0}, {1, 2, 2}, {0, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dmDuplex << " " << c.callerDuplexMode);
        DriverDevmode content = Defaults(kCardPrinter);
        content.dm.dmFields = DM_DUPLEX;
        content.dm.dmDuplex = c.dmDuplex;
        content.priv.duplexMode = c.callerDuplexMode;
        EXPECT_EQ(MergedFullCaller(Defaults(kCardPrinter), content).priv.duplexMode, c.expected);
    }
}

TEST(MergeDevmode, Caller188WithDuplexTurnsOnBothSides) {
    DriverDevmode content = Defaults(kCardPrinter);
    content.dm.dmFields = DM_DUPLEX;
    content.dm.dmDuplex = DMDUP_VERTICAL;
    const auto caller = CallerDevmode(content, 188, 0x320, 0);
    DriverDevmode devmode = Defaults(kCardPrinter);
    ASSERT_TRUE(MergeDevmode(devmode, AsDevmode(caller), caller.size()));
    EXPECT_EQ(devmode.priv.duplexMode, 1);
}

TEST(MergeDevmode, PublicValuesAreCorrectedAsTheyAreTaken) {
    const struct {
        SHORT orientation, copies, duplex;
        SHORT expectedOrientation, expectedCopies, expectedDuplex;
    } cases[] = {{0, 0, 0, 1, 1, 1}, {3, -4, 2, 1, 1, 2}, {1, 7, 3, 1, 7, 3}, {2, 1, 1, 2, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.orientation << " " << c.copies << " " << c.duplex);
        DriverDevmode content = Defaults(kCardPrinter);
        content.dm.dmFields = DM_ORIENTATION | DM_COPIES | DM_DUPLEX;
        content.dm.dmOrientation = c.orientation;
        content.dm.dmCopies = c.copies;
        content.dm.dmDuplex = c.duplex;
        const DriverDevmode merged = MergedFullCaller(Defaults(kCardPrinter), content);
        EXPECT_EQ(merged.dm.dmOrientation, c.expectedOrientation);
        EXPECT_EQ(merged.dm.dmCopies, c.expectedCopies);
        EXPECT_EQ(merged.dm.dmDuplex, c.expectedDuplex);
    }
}

TEST(MergeDevmode, TakesNoUnselectedOrUnmergedPublicField) {
    DriverDevmode content = Defaults(kCardPrinter);
    content.dm.dmFields = DM_PRINTQUALITY | DM_COLOR | DM_SCALE | DM_COLLATE | DM_FORMNAME;
    content.dm.dmPrintQuality = 600;
    content.dm.dmColor = DMCOLOR_MONOCHROME;
    content.dm.dmScale = 50;
    content.dm.dmCollate = 1;
    content.dm.dmFormName[0] = u'X';
    content.dm.dmCopies = 9;
    content.dm.dmOrientation = DMORIENT_PORTRAIT;
    content.dm.dmPaperSize = 260;
    const DriverDevmode before = Defaults(kCardPrinter);
    const DriverDevmode merged = MergedFullCaller(before, content);
    EXPECT_EQ(std::memcmp(&merged.dm, &before.dm, sizeof(DEVMODEW)), 0);
}

TEST(MergeDevmode, PaperSizeFollowsTheModelClass) {
    const struct {
        const char* label;
        const char16_t* name;
        SHORT cardTypeChoice;
        SHORT callerPaper;
        SHORT expected;
    } cases[] = {
        {"22 standard", u"Corvanta Osprel Pro Wynmar (V2)", 0, 261, 266},
        {"22 duplex", u"Corvanta Osprel Pro Wynmar (V2)", 1, 258, 267},
        {"22 extended colour", u"Corvanta Osprel Pro Wynmar (V2)", 2, 266, 256},
        {"41 extended mono", u"Ostrivan Pro Wynmar (V2)", 6, 9, 256},
        {"card code kept", u"Corvanta Fessik (V2)", 1, 259, 259},
        {"last card code kept", u"Corvanta Fessik (V2)", 1, 273, 273},
        {"CR79", u"Corvanta Fessik (V2)", 1, 9, 260},
        {"white border", u"Corvanta Fessik (V2)", 2, 274, 258},
        {"CR80", u"Corvanta Fessik (V2)", 0, 256, 261},
        {"model 0", u"Corvanta Osprel/Mirel 2e (V2)", 1, 9, 257},
        {"model 1", u"Corvanta K-Range (V2)", 1, 9, 261},
        {"Tarvo", u"Corvanta Tarvo (V2)", 1, 9, 261},
        {"model 40 keeps its paper", u"Ostrivan Pro (V2)", 1, 9, 300},
        {"model 48 keeps its paper", u"OMBRANA SOLO (V2)", 2, 9, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        DriverDevmode content = Defaults(c.name);
        content.dm.dmFields = DM_PAPERSIZE;
        content.dm.dmPaperSize = c.callerPaper;
        content.dm.dmPaperLength = 500;
        content.dm.dmPaperWidth = 400;
        content.priv.cardTypeChoice = c.cardTypeChoice;
        DriverDevmode devmode = Defaults(c.name);
        devmode.dm.dmPaperSize = 300;
        devmode.dm.dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH | DM_FORMNAME;

        const DriverDevmode merged = MergedFullCaller(devmode, content);
        EXPECT_EQ(merged.dm.dmPaperSize, c.expected);
        EXPECT_EQ(merged.dm.dmPaperLength, 500);
        EXPECT_EQ(merged.dm.dmPaperWidth, 400);
        EXPECT_EQ(
            merged.dm.dmFields & (DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_FORMNAME),
            DM_PAPERSIZE);
    }
}

TEST(MergeDevmode, LengthAndWidthWithoutPaperSizeMakeACustomSize) {
    const struct {
        DWORD fields;
        SHORT length, width;
        bool custom;
    } cases[] = {
        {DM_PAPERLENGTH | DM_PAPERWIDTH, 600, 500, true},
        {DM_PAPERLENGTH | DM_PAPERWIDTH, 0, 500, false},
        {DM_PAPERLENGTH | DM_PAPERWIDTH, 600, -1, false},
        {DM_PAPERLENGTH, 600, 500, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fields << " " << c.length << " " << c.width);
        DriverDevmode content = Defaults(kCardPrinter);
        content.dm.dmFields = c.fields;
        content.dm.dmPaperLength = c.length;
        content.dm.dmPaperWidth = c.width;
        DriverDevmode devmode = Defaults(kCardPrinter);
        devmode.dm.dmFields |= DM_FORMNAME;
        const DriverDevmode before = devmode;

        const DriverDevmode merged = MergedFullCaller(devmode, content);
        if (c.custom) {
            EXPECT_EQ(merged.dm.dmPaperSize, 256);
            EXPECT_EQ(merged.dm.dmPaperLength, c.length);
            EXPECT_EQ(merged.dm.dmPaperWidth, c.width);
            EXPECT_EQ(merged.dm.dmFields, (before.dm.dmFields | DM_PAPERLENGTH | DM_PAPERWIDTH) &
                                              ~(DM_PAPERSIZE | DM_FORMNAME));
        } else {
            EXPECT_EQ(std::memcmp(&merged.dm, &before.dm, sizeof(DEVMODEW)), 0);
        }
    }
}

TEST(MergePublicDevmodeFields, TakesTheListedFieldsSelectedInBoth) {
    DriverDevmode content = Defaults(kCardPrinter);
    content.dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_DEFAULTSOURCE |
                          DM_PRINTQUALITY | DM_DUPLEX | DM_COLLATE | DM_FORMNAME | DM_YRESOLUTION |
                          DM_TTOPTION;
    content.dm.dmOrientation = DMORIENT_PORTRAIT;
    content.dm.dmPaperSize = 260;
    content.dm.dmCopies = 4;
    content.dm.dmDefaultSource = DMBIN_MANUAL;
    content.dm.dmPrintQuality = 600;
    content.dm.dmDuplex = DMDUP_VERTICAL;
    content.dm.dmCollate = 1;
    content.dm.dmYResolution = 600;
    content.dm.dmTTOption = 2;
    for (WCHAR& c : content.dm.dmFormName) {
        c = u'F';
    }
    content.priv.sharpness = 2;
    const auto caller = CallerDevmode(content, 220, 0x401, 3312);
    DriverDevmode devmode = Defaults(kCardPrinter);
    devmode.dm.dmFields |= DM_FORMNAME;
    const DriverDevmode before = devmode;

    ASSERT_TRUE(MergePublicDevmodeFields(devmode, AsDevmode(caller), caller.size()));
    EXPECT_EQ(devmode.dm.dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(devmode.dm.dmPaperSize, 260);
    EXPECT_EQ(devmode.dm.dmCopies, 4);
    EXPECT_EQ(devmode.dm.dmDefaultSource, DMBIN_MANUAL);
    EXPECT_EQ(devmode.dm.dmPrintQuality, 600);
    EXPECT_EQ(devmode.dm.dmDuplex, DMDUP_VERTICAL);
    EXPECT_EQ(devmode.dm.dmCollate, 0) << "DM_COLLATE is not set in the driver's DEVMODE";
    EXPECT_EQ(devmode.dm.dmYResolution, 300) << "not a listed field";
    EXPECT_EQ(devmode.dm.dmTTOption, 1) << "not a listed field";
    EXPECT_EQ(std::u16string_view(devmode.dm.dmFormName), std::u16string(31, u'F'));
    EXPECT_EQ(devmode.dm.dmFields, before.dm.dmFields);
    EXPECT_TRUE(SamePrivatePart(devmode, before));
}

TEST(MergePublicDevmodeFields, IgnoresAnUnknownOrientation) {
    DriverDevmode content = Defaults(kCardPrinter);
    content.dm.dmOrientation = 3;
    const auto caller = CallerDevmode(content, 220, 0x401, 0);
    DriverDevmode devmode = Defaults(kCardPrinter);
    ASSERT_TRUE(MergePublicDevmodeFields(devmode, AsDevmode(caller), caller.size()));
    EXPECT_EQ(devmode.dm.dmOrientation, DMORIENT_LANDSCAPE);
}

TEST(MergePublicDevmodeFields, CarriesWord252OnlyFromASheetSizedPrivatePart) {
    const struct {
        uint16_t privateSize;
        SHORT expected;
    } cases[] = {{3316, 0x1234}, {3312, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.privateSize);
        DriverDevmode content = Defaults(kCardPrinter);
        content.priv.carriedWord = 0x1234;
        const auto caller = CallerDevmode(content, 220, 0x401, c.privateSize);
        DriverDevmode devmode = Defaults(kCardPrinter);
        ASSERT_TRUE(MergePublicDevmodeFields(devmode, AsDevmode(caller), caller.size()));
        EXPECT_EQ(devmode.priv.carriedWord, c.expected);
    }
}

}  // namespace
