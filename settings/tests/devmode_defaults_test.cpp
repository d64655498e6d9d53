#include "devmode_defaults.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <platform_test_controls.h>
#include <windows.h>

#include "devmode_bytes.h"

namespace {

using ::testing::IsEmpty;

// The values that differ by model, from the defaults table.
struct ModelDefaults {
    const char* label;
    const char16_t* name;
    std::u16string_view deviceName;
    int model;
    int family;
    int paperSize;
    int paperWidth;
    int paperLength;
    int familyOneModel;
    int frontOvercoat;
    int imageBlackPanel;
    int picturesYmcOnly;
    int watermarkKey;
    int colourCorrection;
    int printSpeed;
    int power;
    bool familyOneLaminator;
    int magStartPosition;
};

// clang-format off
const ModelDefaults kCases[] = {
    // label                 name                                    deviceName                         model fam paper  w    l  f1 oc ibp ymc key cc spd pow  lam   mag
    {"Tarvo",                u"Corvanta Tarvo (V2)",                 u"Corvanta Tarvo (V2)",            57,  4, 261, 562, 877, 0, 0, 0,  1,  0,  2, 1,  0,  false, 8000},
    {"family 1, model 0",    u"Corvanta Osprel/Mirel 2e (V2)",       u"Corvanta Osprel/Mirel 2e (V2)",  0,   1, 257, 0,   0,   1, 1, 0,  1,  0,  1, 0,  50, true,  0},
    {"family 1, model 1",    u"Corvanta K-Range (V2)",               u"Corvanta K-Range (V2)",          1,   1, 261, 0,   0,   1, 1, 0,  1,  0,  1, 0,  50, true,  0},
    {"extended size",        u"Corvanta Osprel Pro Wynmar (V2)",     u"Corvanta Osprel Pro Wynmar (V2)",22,  3, 261, 0,   0,   0, 1, 0,  1,  0,  6, 1,  50, false, 0},
    {"single-sided",         u"Brantova Q2500S (V2)",                u"Brantova Q2500S (V2)",           14,  3, 257, 0,   0,   0, 1, 0,  1,  4,  1, 1,  50, false, 0},
    {"Osprel Pro",           u"Noverra Pro (V2)",                    u"Noverra Pro (V2)",               38,  3, 261, 0,   0,   0, 1, 0,  1,  1,  6, 1,  50, false, 0},
    {"Baltrem",              u"Brennix Trennick (V2)",               u"Brennix Trennick (V2)",          11,  3, 261, 0,   0,   0, 1, 0,  0,  0,  1, 1,  50, false, 0},
    {"Baltrem, 24",          u"Zuvelo Z310e (V2)",                   u"Zuvelo Z310e (V2)",              24,  3, 261, 0,   0,   0, 1, 0,  1,  0,  6, 1,  50, false, 0},
    {"Baltrem+",             u"Brantova Q4500S+ (V2)",               u"Brantova Q4500S+ (V2)",          29,  3, 261, 0,   0,   0, 1, 1,  1,  4,  6, 1,  50, false, 0},
    {"model 39",             u"Haldor (V2)",                         u"Haldor (V2)",                    39,  3, 261, 0,   0,   0, 1, 0,  1,  0,  3, 1,  50, false, 0},
    {"rewritable",           u"Dessor A (V2)",                       u"Dessor A (V2)",                  32,  3, 257, 0,   0,   0, 1, 0,  1,  0,  1, 1,  50, false, 0},
    {"no name",              nullptr,                                u"",                               7,   3, 261, 0,   0,   0, 1, 0,  1,  0,  6, 1,  50, false, 0},
    {"unknown name",         u"Some Other Printer",                  u"Some Other Printer",             7,   3, 261, 0,   0,   0, 1, 0,  1,  0,  1, 1,  50, false, 0},
    {"server and port",      u"\\\\host\\share\\Corvanta Tarvo (V2),winspool,Ne00:",
                                                                     u"Corvanta Tarvo (V2),winspool",   7,   3, 261, 0,   0,   0, 1, 0,  1,  0,  1, 1,  50, false, 0},
    {"driver with options",  u"\\\\host\\Corvanta Tarvo (V2),LocalsplOnly",
                                                                     u"Corvanta Tarvo (V2)",            57,  4, 261, 562, 877, 0, 0, 0,  1,  0,  2, 1,  0,  false, 8000},
    {"long name",            u"A printer name that is far longer than the field",
                                                                     u"A printer name that is far long",7,   3, 261, 0,   0,   0, 1, 0,  1,  0,  1, 1,  50, false, 0},
};
// clang-format on

void PutPublic(DevmodeBytes& image, size_t offset, size_t width, int64_t value) {
    WriteValue(image.data(), offset, width, value);
}

void PutPrivate(DevmodeBytes& image, size_t offset, size_t width, int64_t value) {
    WriteValue(image.data(), kPrivateStart + offset, width, value);
}

void PutPublicDefaults(DevmodeBytes& image, const ModelDefaults& m) {
    WriteText(image.data(), 0, m.deviceName);
    PutPublic(image, 64, 2, 0x401);   // dmSpecVersion
    PutPublic(image, 66, 2, 0x400);   // dmDriverVersion
    PutPublic(image, 68, 2, 220);     // dmSize
    PutPublic(image, 70, 2, 3312);    // dmDriverExtra
    PutPublic(image, 72, 4, 0x7703);  // dmFields
    PutPublic(image, 76, 2, 2);       // dmOrientation
    PutPublic(image, 78, 2, m.paperSize);
    PutPublic(image, 80, 2, m.paperLength);
    PutPublic(image, 82, 2, m.paperWidth);
    PutPublic(image, 86, 2, 1);    // dmCopies
    PutPublic(image, 88, 2, 1);    // dmDefaultSource
    PutPublic(image, 90, 2, 300);  // dmPrintQuality
    PutPublic(image, 92, 2, 2);    // dmColor
    PutPublic(image, 94, 2, 1);    // dmDuplex
    PutPublic(image, 96, 2, 300);  // dmYResolution
    PutPublic(image, 98, 2, 1);    // dmTTOption
    PutPublic(image, 188, 4, 2);   // dmICMMethod
    PutPublic(image, 192, 4, 4);   // dmICMIntent
    PutPublic(image, 200, 4, 1);   // dmDitherType
}

void PutSideDefaults(DevmodeBytes& image, size_t side, const ModelDefaults& m) {
    PutPrivate(image, side + 16, 2, 2);  // sideOrientation
    PutPrivate(image, side + 20, 2, m.imageBlackPanel);
    PutPrivate(image, side + 22, 2, m.picturesYmcOnly);
    PutPrivate(image, side + 24, 2, 1);  // blackTextResin
    PutPrivate(image, side + 26, 2, 1);  // monoBitmapResin
    PutPrivate(image, side + 28, 2, 1);  // blackPolygonResin
    PutPrivate(image, side + 262, 2, m.watermarkKey);
    PutPrivate(image, side + 268, 4, 0xFFFFFF);  // watermarkMap
    PutPrivate(image, side + 276, 4, 0x20);      // patchPosition
}

void PutPrivateDefaults(DevmodeBytes& image, const ModelDefaults& m, DWORD flags) {
    PutPrivate(image, 0, 4, 0x56595251);  // "QRYV"
    PutPrivate(image, 4, 4, flags);
    PutPrivate(image, 240, 2, 300);
    PutPrivate(image, 242, 2, 300);
    PutPrivate(image, 244, 2, m.model);
    PutPrivate(image, 246, 2, m.family);
    PutPrivate(image, 248, 2, m.familyOneModel);
    PutPrivate(image, 556, 2, 50);    // dddValue
    PutPrivate(image, 592, 4, 1);     // appDeterminesOrientation
    PutPrivate(image, 608, 2, 1016);  // cardLength
    PutPrivate(image, 612, 2, 1);     // front colourFormat
    PutPrivate(image, 898, 2, 2);     // back colourFormat
    PutSideDefaults(image, 616, m);
    PutSideDefaults(image, 900, m);
    PutPrivate(image, 616, 4, m.frontOvercoat);
    PutPrivate(image, 620, 4, m.frontOvercoat);  // front watermarkOn
    PutPrivate(image, 890, 2, 1);                // front colourHole
    PutPrivate(image, 1180, 2, m.colourCorrection);
    PutPrivate(image, 1188, 2, m.printSpeed);
    PutPrivate(image, 1196, 4, 1);  // pauseSpooler
    for (size_t power : {1220, 1222, 1224}) {
        PutPrivate(image, power, 2, m.power);
    }
    for (size_t power : {1252, 1254, 1256}) {
        PutPrivate(image, power, 2, 50);
    }
    PutPrivate(image, 1268, 4, 1);  // concatMagStrings
    PutPrivate(image, 1282, 2, 1);  // track 2 bits per character
    PutPrivate(image, 1284, 2, 1);  // track 3 bits per character
    PutPrivate(image, 1288, 2, 1);  // track 2 bits per inch
    if (m.familyOneLaminator) {
        const int settings[] = {140, 4, 500, 86, 0, 16, 0};
        for (size_t i = 0; i < 7; ++i) {
            PutPrivate(image, 1812 + 2 * i, 2, settings[i]);
        }
    }
    PutPrivate(image, 3004, 2, 24);  // colourAdjustment: size
    for (size_t gamma : {3010, 3012, 3014}) {
        PutPrivate(image, gamma, 2, 10000);
    }
    PutPrivate(image, 3018, 2, 10000);  // reference white
    PutPrivate(image, 3060, 4, m.magStartPosition);
    for (size_t record = 0; record < 5; ++record) {
        PutPrivate(image, 3092 + 20 * record, 2, 2);
        PutPrivate(image, 3196 + 20 * record, 2, 2);
    }
}

DevmodeBytes ExpectedImage(const ModelDefaults& m, DWORD flags) {
    DevmodeBytes image{};
    PutPublicDefaults(image, m);
    PutPrivateDefaults(image, m, flags);
    return image;
}

TEST(BuildDefaultDevmode, FillsEveryByteByModel) {
    for (const ModelDefaults& m : kCases) {
        SCOPED_TRACE(m.label);
        DriverDevmode devmode;
        std::memset(&devmode, 0xCC, sizeof(devmode));
        BuildDefaultDevmode(devmode, m.name);
        EXPECT_THAT(DifferingOffsets(BytesOf(devmode), ExpectedImage(m, 0xA0)), IsEmpty());
    }
}

// The 56 driver names with their model codes, in the table's order.
const std::pair<const char16_t*, int> kDriverNames[] = {
    {u"Corvanta Tarvo (V2)", 57},
    {u"KVT LQN 7500w (V2)", 58},
    {u"Merovant Sollvex (V2)", 59},
    {u"Vistrobe VB7500 (V2)", 60},
    {u"Corvanta Osprel Pro (V2)", 10},
    {u"Trennick Secure (V2)", 20},
    {u"Ondravel Merovant Pro (V2)", 21},
    {u"KVT CX 3100 (V2)", 17},
    {u"KVT CX 3300 (V2)", 30},
    {u"Corvanta Osprel Pro Wynmar (V2)", 22},
    {u"Heltaro HTR160C (V2)", 31},
    {u"Noverra Pro (V2)", 38},
    {u"Ostrivan Pro (V2)", 40},
    {u"Ostrivan Pro Wynmar (V2)", 41},
    {u"Tessavin KORRIN 300 (V2)", 47},
    {u"OMBRANA PRO (V2)", 50},
    {u"Vistrobe VB6500 (V2)", 56},
    {u"Corvanta Baltrem (V2)", 7},
    {u"Corvanta QX200 (V2)", 8},
    {u"Brennix Trennick (V2)", 11},
    {u"Trennick Advantage (V2)", 19},
    {u"Ondravel Merovant (V2)", 12},
    {u"Brantova Q4500S (V2)", 13},
    {u"KVT CX 2100 (V2)", 16},
    {u"KVT CX 2300 (V2)", 27},
    {u"Zuvelo Z310e (V2)", 24},
    {u"Dessor B (V2)", 33},
    {u"Corvanta Osprel/Mirel 2e (V2)", 0},
    {u"Corvanta K-Range (V2)", 1},
    {u"Corvanta Fessik (V2)", 9},
    {u"Trennick Value (V2)", 18},
    {u"Brantova Q2500S (V2)", 14},
    {u"KVT CX 2000 (V2)", 15},
    {u"Dessor A (V2)", 32},
    {u"Heltaro HTR700C (V2)", 23},
    {u"Ostrivan (V2)", 36},
    {u"Tessavin KORRIN 100 (V2)", 45},
    {u"OMBRANA SOLO (V2)", 48},
    {u"Vistrobe VB2500 (V2)", 54},
    {u"Corvanta Baltrem+ (V2)", 25},
    {u"Ondravel Merovant Plus (V2)", 26},
    {u"Brantova Q4500S+ (V2)", 29},
    {u"Trennick Advantage+ (V2)", 28},
    {u"Durovexer 200 (V2)", 34},
    {u"Ostrivan+ (V2)", 35},
    {u"WEX171 (V2)", 37},
    {u"Haldor (V2)", 39},
    {u"Corvanta Baltrem3E (V2)", 42},
    {u"KVT CX 2350e (V2)", 43},
    {u"oplyx oX-2600 (V2)", 44},
    {u"Tessavin KORRIN 200 (V2)", 46},
    {u"OMBRANA + (V2)", 49},
    {u"MK Dorvan R-Card (V2)", 51},
    {u"Lunesco Binaro (V2)", 52},
    {u"Heltaro HTR701C (V2)", 53},
    {u"Vistrobe VB4500 (V2)", 55},
};

bool IsOneOf(int model, std::initializer_list<int> models) {
    return std::find(models.begin(), models.end(), model) != models.end();
}

// The values of the defaults table that differ by model.
ModelDefaults DefaultsOfModel(const char16_t* name, int model) {
    const bool tarvo = model >= 57;
    const bool familyOne = model <= 1;
    int colourCorrection = 6;
    if (tarvo) {
        colourCorrection = 2;
    } else if (model == 39) {
        colourCorrection = 3;
    } else if (IsOneOf(model, {0,  1,  7,  8,  9,  11, 12, 13, 14, 15,
                               16, 18, 19, 23, 32, 33, 36, 45, 48, 54})) {
        colourCorrection = 1;
    }
    return {"",
            name,
            std::u16string_view(name),
            model,
            familyOne ? 1
            : tarvo   ? 4
                      : 3,
            IsOneOf(model, {0, 9, 14, 15, 18, 23, 32, 36, 45, 48, 54}) ? 257 : 261,
            tarvo ? 562 : 0,
            tarvo ? 877 : 0,
            familyOne ? 1 : 0,
            tarvo ? 0 : 1,
            model == 29 ? 1 : 0,
            IsOneOf(model, {11, 18, 19, 20, 28}) ? 0 : 1,
            IsOneOf(model, {14, 29}) ? 4
            : model == 38            ? 1
                                     : 0,
            colourCorrection,
            familyOne ? 0 : 1,
            tarvo ? 0 : 50,
            familyOne,
            tarvo ? 8000 : 0};
}

TEST(BuildDefaultDevmode, EveryDriverNameGetsItsModelsDefaults) {
    for (const auto& [name, model] : kDriverNames) {
        SCOPED_TRACE(std::string(name, name + std::char_traits<char16_t>::length(name)));
        DriverDevmode devmode;
        std::memset(&devmode, 0xCC, sizeof(devmode));
        BuildDefaultDevmode(devmode, name);
        EXPECT_THAT(
            DifferingOffsets(BytesOf(devmode), ExpectedImage(DefaultsOfModel(name, model), 0xA0)),
            IsEmpty());
    }
}

TEST(BuildDefaultDevmode, LeavesTheFlagsClearOutsideCodePage1252) {
    platform::SetAnsiCodePage(CP_UTF8);
    const ModelDefaults& tarvo = kCases[0];
    DriverDevmode devmode;
    BuildDefaultDevmode(devmode, tarvo.name);
    EXPECT_THAT(DifferingOffsets(BytesOf(devmode), ExpectedImage(tarvo, 0)), IsEmpty());
}

}  // namespace
