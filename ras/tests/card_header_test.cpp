// Card job headers byte for byte, written from the command language of the card printers:
// one table of (model, settings, track slots, printer data, side) and the header each gives.
#include "card_header.h"

#include <wtsapi32.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <platform_extensions.h>
#include <platform_test_controls.h>
#include <winspool.h>

#include "card_job_fixture.h"
#include "language_dll.h"
#include "mag_tracks.h"
#include "test_printer.h"
#include "watermark_type.h"

namespace {

using namespace std::string_literals;

constexpr char16_t kFamily1[] = u"Corvanta Osprel/Mirel 2e (V2)";            // model 0
constexpr char16_t kFamily1Long[] = u"Corvanta K-Range (V2)";                // model 1
constexpr char16_t kFamily3[] = u"Corvanta Baltrem (V2)";                    // model 7
constexpr char16_t kSpeedExempt[] = u"Corvanta Osprel Pro (V2)";             // model 10
constexpr char16_t kSpeedExemptLong[] = u"Corvanta Osprel Pro Wynmar (V2)";  // model 22
constexpr char16_t kTypeFlag[] = u"Brantova Q4500S (V2)";                    // model 13
constexpr char16_t kRowA[] = u"Brennix Trennick (V2)";                       // model 11
constexpr char16_t kRowB[] = u"Ostrivan+ (V2)";                              // model 35
constexpr char16_t kRowC[] = u"Ondravel Merovant Pro (V2)";                  // model 21
constexpr char16_t kRowD[] = u"Noverra Pro (V2)";                            // model 38

const std::string kStart = std::string(64, '\x05') + "\x01,";
// Version, language and the time 2024-05-01 09:00:00 UTC.
const std::string kJob = "VER2.0.25.0,LANENG,TDT66320490,";
const std::string kFamily3Job = kJob + "RSPDEF,COEH,";
const std::string kFrontImage = "DPXOFF,PAG1,IMFBGRK,XCO0,YCO0,WID1016,HGT642,";
const std::string kEnd = "\x1C\x03";
const std::string kFamily3Overcoat = "OVRON,NNNOFF,USFON,";
const std::string kFamily3FullCard = "PCT0,0,1015,641,";

using Settings = std::function<void(DriverDevmode&)>;

struct HeaderCase {
    const char* name;
    const char16_t* driver;
    Settings settings;
    std::string expected;
    CardSide side = CardSide::Front;
    std::vector<std::pair<int, std::string>> slots = {};
    DWORD frontPanels = 0b1111;
    DWORD backPanels = 0;
    bool frontHeld = false;
    std::optional<DWORD> filmManufacturer = std::nullopt;
    SHORT pageWidth = 1016;
    LONG remote = 0;
};

const Settings kNeutral = [](DriverDevmode&) {};

Settings Private(std::function<void(PrivateDevmode&)> change) {
    return [change](DriverDevmode& devmode) { change(devmode.priv); };
}

Settings FrontOvercoat(std::function<void(SideSettings&)> change) {
    return [change](DriverDevmode& devmode) {
        devmode.priv.front.overcoat = 1;
        change(devmode.priv.front);
    };
}

Settings WithStatusWord(DWORD kChoice) {
    return Private([kChoice](PrivateDevmode& priv) {
        std::memcpy(priv.printerStatus + 40, &kChoice, sizeof(kChoice));
    });
}

void SetLaminator(PrivateDevmode& priv, SHORT sides) {
    priv.familyOneModel = 3;
    priv.laminateSides = sides;
    const WORD settings[7] = {150, 20, 3, 1000, static_cast<WORD>(-5), 7, 1};
    std::copy(std::begin(settings), std::end(settings), priv.laminatorSettings);
}

const std::string kLaminatorSettings =
    "LAM_DEG150,LAM_SPD20,LAM_DLY3,LAM_LEN1000,LAM_STA-5,LAM_END7,LAM_FLM0,";

std::vector<HeaderCase> FamilyOneCases() {
    const std::string image = "RT2,SLWOFF," + kFrontImage + "OVROFF,ICC0,";
    return {
        {"family 1, sub-model 0", kFamily1, kNeutral,
         kStart + "NOC1," + kJob + "HFDOFF,KEE," + image},
        {"family 1, sub-model 2 with hand feed, reject and the other eject side", kFamily1,
         Private([](PrivateDevmode& p) {
             p.familyOneModel = 2, p.handFeed = 1, p.cardReject = 1, p.ejectSide = 1;
         }),
         kStart + "NOC1," + kJob + "HFDON,REJON,ESS2,KEE," + image},
        {"family 1, sub-model 2 on a remote printer: no hand feed",
         kFamily1,
         Private([](PrivateDevmode& p) { p.familyOneModel = 2, p.handFeed = 1; }),
         kStart + "NOC1," + kJob + "HFDOFF,REJOFF,ESS1,KEE," + image,
         CardSide::Front,
         {},
         0b1111,
         0,
         false,
         std::nullopt,
         1016,
         1},
        {"family 1, laminator on a one-sided card, front laminated", kFamily1,
         Private([](PrivateDevmode& p) { SetLaminator(p, 1); }),
         kStart + "NOC1," + kJob + "HFDOFF,REJOFF,ESS1,LAM5," + kLaminatorSettings + "KEE," +
             image},
        {"family 1, laminator on a two-sided card with an inked back, both laminated",
         kFamily1,
         Private([](PrivateDevmode& p) { SetLaminator(p, 3), p.duplexMode = 1; }),
         kStart + "NOC1," + kJob + "HFDOFF,REJOFF,ESS1,LAM11," + kLaminatorSettings +
             "KEE,RT2,SLWOFF,DPXON,BACCK,PAG1,IMFBGRK,XCO0,YCO0,WID1016,HGT642,OVROFF,ICC0,",
         CardSide::Front,
         {},
         0b1111,
         0b1111,
         true},
        {"family 1, laminate only, back: no tracks, no verify, no image",
         kFamily1,
         Private([](PrivateDevmode& p) {
             SetLaminator(p, 2), p.laminateOnly = 1, p.verifyEncoding = 1;
             std::fill(std::begin(p.laminatorSettings), std::end(p.laminatorSettings), 0);
         }),
         kStart + "NOC0,BBB1," + kJob +
             "HFDOFF,REJOFF,ESS2,LAM2,LAM_DEG0,LAM_SPD0,LAM_DLY0,LAM_LEN0,LAM_STA0,LAM_END0,"
             "LAM_FLM1,KEE" +
             kEnd,
         CardSide::Front,
         {{1, "1,%ABC?"}}},
        {"family 1, slow printing and coercivity with auto-encoding", kFamily1,
         Private([](PrivateDevmode& p) {
             p.saffrelPrinting = 1, p.autoEncodingSettings = 1, p.coercivity = 1;
         }),
         kStart + "NOC1," + kJob + "COEL,HFDOFF,KEE,RT2,SLWON," + kFrontImage + "OVROFF,ICC0,"},
        {"family 1, the back of a two-sided card: copies, K word, image",
         kFamily1,
         Private([](PrivateDevmode& p) { p.duplexMode = 1; }),
         kStart + "NOC1,KEE,RT2,SLWOFF,DPXON,PAG2,IMFBGRK,XCO0,YCO0,WID1016,HGT642,OVROFF,ICC0,",
         CardSide::Back,
         {{1, "1,%ABC?"}},
         0b1111,
         0b1111,
         true},
        {"family 1, encode only: NOC 0 and BBB with the copies",
         kFamily1,
         [](DriverDevmode& d) { d.dm.dmCopies = 2, d.priv.encodeOnly = 1; },
         kStart + "NOC0,BBB2," + kJob + "MAG1,%A?,HFDOFF,KEE" + kEnd,
         CardSide::Front,
         {{1, "1,%A?"}}},
        {"family 1, overcoat with a watermark over the whole card", kFamily1,
         FrontOvercoat([](SideSettings& s) { s.watermarkOn = 1, s.watermarkRotation = 3; }),
         kStart + "NOC1," + kJob + "HFDOFF,KEE,RT2,SLWOFF," + kFrontImage +
             "OVRON,NNNOFF,USFON,LVT1,CKION,LVM000000,TRO270,PCT0,0,1025,641,ICC0,"},
        {"family 1, an image start of -50 is sent as 100", kFamily1,
         Private([](PrivateDevmode& p) { p.imageStart = -50; }),
         kStart + "NOC1," + kJob + "HFDOFF,KEE,RT2,SLWOFF," + kFrontImage + "OVROFF,ICC0,SOI100,"},
        {"family 1 model 1, standard card length", kFamily1Long, kNeutral,
         kStart + "NOC1," + kJob + "HFDOFF,KEE,RT2,SLWOFF,XLI0:1026," + kFrontImage +
             "OVROFF,ICC0,"},
        {"family 1 model 1, a longer card: the page width",
         kFamily1Long,
         Private([](PrivateDevmode& p) { p.imageSizeMode = 3; }),
         kStart + "NOC1," + kJob +
             "HFDOFF,KEE,RT2,SLWOFF,XLI2:1200,DPXOFF,PAG1,IMFBGRK,XCO0,YCO0,WID1200,HGT642,"
             "OVROFF,ICC0,",
         CardSide::Front,
         {},
         0b1111,
         0,
         false,
         std::nullopt,
         1200},
    };
}

std::vector<HeaderCase> FamilyThreeCases() {
    const std::string image = kFrontImage + "OVROFF,ICC0,";
    return {
        {"family 3, one-sided colour card", kFamily3, kNeutral,
         kStart + "NOC1," + kFamily3Job + "KGE2," + image},
        {"family 3, copies", kFamily3, [](DriverDevmode& d) { d.dm.dmCopies = 3; },
         kStart + "NOC3," + kFamily3Job + "KGE2," + image},
        {"family 3, the K choices of the printer's status", kFamily3, WithStatusWord(1),
         kStart + "NOC1," + kFamily3Job + "KEE1," + image},
        {"family 3, K choice 2", kFamily3, WithStatusWord(2),
         kStart + "NOC1," + kFamily3Job + "KEE4," + image},
        {"family 3, CR79, high quality, erase with its powers, dye film 5", kFamily3,
         [](DriverDevmode& d) {
             d.dm.dmPaperSize = 260;
             PrivateDevmode& p = d.priv;
             p.printSpeed = 2, p.eraseBeforePrint = 1, p.eraseArea = {10, 100, 20, 50};
             p.eraseStartPower = 100, p.eraseEndPower = 0, p.writePower = 75, p.dyeFilm = 5;
         },
         kStart + "NOC1," + kJob +
             "CR79,RSPHQ,ERAON,REA10,20,110,70,EAS65535,EAE0,EAW75,DY1,COEH,KGE2," + image},
        {"family 3, fast printing, dye film 4", kFamily3,
         Private([](PrivateDevmode& p) { p.printSpeed = 0, p.dyeFilm = 4; }),
         kStart + "NOC1," + kJob + "RSPFAST,DY8,COEH,KGE2," + image},
        {"family 3, no speed word for an unknown speed, dye films 2 and 3", kFamily3,
         Private([](PrivateDevmode& p) { p.printSpeed = 3, p.dyeFilm = 2; }),
         kStart + "NOC1," + kJob + "DY3,COEH,KGE2," + image},
        {"family 3, speed-exempt: no speed, slow word, coercivity only with auto-encoding",
         kSpeedExempt, Private([](PrivateDevmode& p) {
             p.printSpeed = 0, p.autoEncodingSettings = 1, p.coercivity = 1, p.dyeFilm = 3;
         }),
         kStart + "NOC1," + kJob + "DY6,COEL,KGE2,SLWOFF," + image},
        {"family 3, speed-exempt without auto-encoding", kSpeedExempt, kNeutral,
         kStart + "NOC1," + kJob + "KGE2,SLWON," + image},
        {"family 3, tracks with their format and density",
         kFamily3,
         Private([](PrivateDevmode& p) {
             p.autoEncodingSettings = 1;
             p.trackBitsPerChar[0] = 1, p.trackBitsPerChar[1] = 0, p.trackBitsPerChar[2] = 2;
             p.trackBitsPerInch[0] = 1, p.trackBitsPerInch[1] = 0, p.trackBitsPerInch[2] = 1;
         }),
         kStart + "NOC1," + kFamily3Job +
             "MAG1,MPC5,BPI75,%ABC?,MAG2,MPC7,BPI210,;123?,MAG3,MPC1,BPI75,;456?,KGE2," + image,
         CardSide::Front,
         {{1, "1,%ABC?"}, {2, "2,;123?"}, {3, "3,;456?"}}},
        {"family 3, the other format and density options",
         kFamily3,
         Private([](PrivateDevmode& p) {
             p.autoEncodingSettings = 1;
             p.trackBitsPerChar[0] = 2, p.trackBitsPerChar[1] = 2, p.trackBitsPerChar[2] = 1;
             p.trackBitsPerInch[0] = 0, p.trackBitsPerInch[1] = 1, p.trackBitsPerInch[2] = 0;
         }),
         kStart + "NOC1," + kFamily3Job + "MAG1,MPC1,%A?,MAG2,MPC1,;1?,MAG3,;2?,KGE2," + image,
         CardSide::Front,
         {{1, "1,%A?"}, {2, "2,;1?"}, {3, "3,;2?"}}},
        {"family 3, track 1 without auto-encoding: no format or density",
         kFamily3,
         kNeutral,
         kStart + "NOC1," + kFamily3Job + "MAG1,ABC,KGE2," + image,
         CardSide::Front,
         {{1, "1,ABC"}}},
        {"family 3, JIS2 with verify",
         kFamily3,
         Private([](PrivateDevmode& p) { p.jisEncoding = 1, p.verifyEncoding = 1; }),
         kStart + "NOC1," + kJob +
             "RSPDEF,JIS2,MGVON,COEH,MAG1,\x7F"
             "ABC\x7F,KGE2," +
             image,
         CardSide::Front,
         {{1,
           "1,\x7F"
           "ABC\x7F"}}},
        {"family 3, verify without track data: no MGVON",
         kFamily3,
         Private([](PrivateDevmode& p) { p.verifyEncoding = 1; }),
         kStart + "NOC1," + kFamily3Job + "KGE2," + image + "TEXT,",
         CardSide::Front,
         {{0, "0,TEXT"}}},
        {"family 3, encode only: the K word, FS and ETX",
         kFamily3,
         Private([](PrivateDevmode& p) { p.encodeOnly = 1; }),
         kStart + "NOC1," + kFamily3Job + "MAG2,;123?,KGE2" + kEnd,
         CardSide::Front,
         {{2, "2,;123?"}}},
        {"family 3, encode and verify without data", kFamily3,
         Private([](PrivateDevmode& p) { p.encodeOnly = 1, p.verifyEncoding = 1; }),
         kStart + "NOC1," + kFamily3Job + "KGE2" + kEnd},
        {"family 3, laminate only", kFamily3,
         Private([](PrivateDevmode& p) { p.laminateOnly = 1; }),
         kStart + "NOC1," + kFamily3Job + "KGE2" + kEnd},
        {"family 3, model 22 with a custom length",
         kSpeedExemptLong,
         Private([](PrivateDevmode& p) { p.imageSizeMode = 3, p.cardLength = 1000; }),
         kStart + "NOC1," + kJob +
             "KGE2,SLWON,XLI2:1181,DPXOFF,PAG1,IMFBGRK,XCO0,YCO0,WID1181,HGT642,OVROFF,ICC0,",
         CardSide::Front,
         {},
         0b1111,
         0,
         false,
         std::nullopt,
         1181},
        {"family 3, model 22, length mode 2", kSpeedExemptLong,
         Private([](PrivateDevmode& p) { p.imageSizeMode = 2, p.cardLength = 860; }),
         kStart + "NOC1," + kJob + "KGE2,SLWON,XLI1:1016," + image},
        {"family 3, model 22, length mode 1", kSpeedExemptLong,
         Private([](PrivateDevmode& p) { p.imageSizeMode = 1, p.cardLength = 860; }),
         kStart + "NOC1," + kJob + "KGE2,SLWON,XLI0:1016," + image},
        {"family 3, model 22, standard length", kSpeedExemptLong, kNeutral,
         kStart + "NOC1," + kJob + "KGE2,SLWON,XLI0:1026," + image},
    };
}

std::vector<HeaderCase> SideCases() {
    return {
        {"family 3, front of a two-sided card, inked colour and K back",
         kFamily3,
         Private([](PrivateDevmode& p) { p.duplexMode = 1; }),
         kStart + "NOC1," + kFamily3Job +
             "KGE2,DPXON,BACCK,PAG1,IMFBGRK,XCO0,YCO0,WID1016,HGT642,OVROFF,ICC0,",
         CardSide::Front,
         {},
         0b1111,
         0b1111,
         true},
        {"family 3, front of a two-sided card, back with overcoat and composite colour",
         kFamily3,
         Private([](PrivateDevmode& p) {
             p.duplexMode = 1, p.back.overcoat = 1, p.colourFormatBack = 0;
         }),
         kStart + "NOC1," + kFamily3Job +
             "KGE2,DPXON,BACCO,PAG1,IMFBGRK,XCO0,YCO0,WID1016,HGT642,OVROFF,ICC0,",
         CardSide::Front,
         {},
         0b1111,
         0b0111,
         true},
        {"family 3, front of a two-sided card, back K only with overcoat",
         kFamily3,
         Private([](PrivateDevmode& p) {
             p.duplexMode = 1, p.back.overcoat = 1, p.colourFormatBack = 2;
         }),
         kStart + "NOC1," + kFamily3Job +
             "KGE2,DPXON,BACKO,PAG1,IMFBGRK,XCO0,YCO0,WID1016,HGT642,OVROFF,ICC0,",
         CardSide::Front,
         {},
         0b1111,
         0b1000,
         true},
        {"family 3, front of a two-sided card, back with overcoat only, composite front",
         kFamily3,
         Private([](PrivateDevmode& p) {
             p.duplexMode = 1, p.back.overcoat = 1, p.colourFormatFront = 0;
         }),
         kStart + "NOC1," + kFamily3Job +
             "KGE2,DPXON,BACO,PAG1,IMFBGR,XCO0,YCO0,WID1016,HGT642,OVROFF,ICC0,",
         CardSide::Front,
         {},
         0b0111,
         0,
         true},
        {"family 3, front of a two-sided card, back with neither ink nor overcoat",
         kFamily3,
         Private([](PrivateDevmode& p) { p.duplexMode = 1, p.colourFormatBack = 2; }),
         kStart + "NOC1," + kFamily3Job +
             "KGE2,DPXON,PAG1,IMFBGRK,XCO0,YCO0,WID1016,HGT642,OVROFF,ICC0,",
         CardSide::Front,
         {},
         0b1111,
         0,
         true},
        {"family 3, a front without ink is named K",
         kFamily3,
         kNeutral,
         kStart + "NOC1," + kFamily3Job +
             "KGE2,DPXOFF,PAG1,IMFK,XCO0,YCO0,WID1016,HGT642,OVROFF,ICC0,",
         CardSide::Front,
         {},
         0},
        {"family 3, back of a two-sided card, K only",
         kFamily3,
         Private([](PrivateDevmode& p) { p.duplexMode = 1, p.colourFormatBack = 2; }),
         kStart + "NOC1,KGE2,DPXON,PAG2,IMFK,XCO0,YCO0,WID1016,HGT642,OVROFF,ICC0,",
         CardSide::Back,
         {},
         0b1111,
         0b1000,
         true},
        {"family 3, back of a two-sided card without ink",
         kFamily3,
         Private([](PrivateDevmode& p) { p.duplexMode = 1; }),
         kStart + "NOC1,KGE2,DPXON,XCO0,YCO0,WID1016,HGT642,OVROFF,ICC0,",
         CardSide::Back,
         {},
         0b1111,
         0,
         true},
        {"family 3, back only: the whole header, page 1, the back's free text",
         kFamily3,
         Private([](PrivateDevmode& p) { p.duplexMode = 2; }),
         kStart + "NOC1,BSO," + kFamily3Job + "KGE2," + kFrontImage + "OVROFF,ICC0,BACK,",
         CardSide::Back,
         {{0, "0,FRONT"}, {4, "4,BACK"}},
         0,
         0b1111},
        {"family 3, the front's free text without its end sentinel",
         kFamily3,
         kNeutral,
         kStart + "NOC1," + kFamily3Job + "KGE2," + kFrontImage + "OVROFF,ICC0,HELLO,",
         CardSide::Front,
         {{0, "0,HELLO?"}}},
        {"family 3, free text is cut at 255 bytes",
         kFamily3,
         kNeutral,
         kStart + "NOC1," + kFamily3Job + "KGE2," + kFrontImage + "OVROFF,ICC0," +
             std::string(255, 'X') + ",",
         CardSide::Front,
         {{0, "0," + std::string(300, 'X')}}},
        {"family 1 sends no free text",
         kFamily1,
         kNeutral,
         kStart + "NOC1," + kJob + "HFDOFF,KEE,RT2,SLWOFF," + kFrontImage + "OVROFF,ICC0,",
         CardSide::Front,
         {{0, "0,HELLO?"}}},
    };
}

std::vector<HeaderCase> OvercoatCases() {
    const std::string head = kStart + "NOC1," + kFamily3Job + "KGE2," + kFrontImage;
    return {
        {"watermark with laminate, custom key off, map and rotation", kFamily3,
         FrontOvercoat([](SideSettings& s) {
             s.watermarkOn = 1, s.watermarkKey = 2, s.watermarkLaminate = 1, s.customKeyOff = 1;
             s.watermarkMap = 0xFF123456, s.watermarkRotation = 2;
         }),
         head + "OVRON,NNNON,USFON,LVT3,CKIOFF,LVM123456,TRO180," + kFamily3FullCard + "ICC0,"},
        {"a watermark type of row A", kRowA,
         FrontOvercoat([](SideSettings& s) { s.watermarkOn = 1, s.watermarkKey = 1; }),
         head + kFamily3Overcoat + "LVT7,CKION,LVM000000,TRO0," + kFamily3FullCard + "ICC0,"},
        {"type 0 of row B takes the last column", kRowB,
         FrontOvercoat([](SideSettings& s) { s.watermarkOn = 1, s.watermarkKey = 0; }),
         head + kFamily3Overcoat + "LVT254,CKION,LVM000000,TRO0," + kFamily3FullCard + "ICC0,"},
        {"a watermark type of row C", kRowC,
         FrontOvercoat([](SideSettings& s) { s.watermarkOn = 1, s.watermarkKey = 3; }),
         kStart + "NOC1," + kJob + "KGE2,SLWON," + kFrontImage + kFamily3Overcoat +
             "LVT5,CKION,LVM000000,TRO0," + kFamily3FullCard + "ICC0,"},
        {"a watermark type of row D", kRowD,
         FrontOvercoat([](SideSettings& s) { s.watermarkOn = 1, s.watermarkKey = 4; }),
         kStart + "NOC1," + kJob + "KGE2,SLWON," + kFrontImage + kFamily3Overcoat +
             "LVT2,CKION,LVM000000,TRO0," + kFamily3FullCard + "ICC0,"},
        {"a type above 4 of the other mapped models", kSpeedExempt,
         FrontOvercoat([](SideSettings& s) { s.watermarkOn = 1, s.watermarkKey = 5; }),
         kStart + "NOC1," + kJob + "KGE2,SLWON," + kFrontImage + kFamily3Overcoat +
             "LVT1,CKION,LVM000000,TRO0," + kFamily3FullCard + "ICC0,"},
        {"the type-flag models: type 4 on the front keeps the custom key", kTypeFlag,
         FrontOvercoat(
             [](SideSettings& s) { s.watermarkOn = 1, s.watermarkKey = 4, s.customKeyOff = 1; }),
         head + kFamily3Overcoat + "LVT5,CKION,LVM000000,TRO0," + kFamily3FullCard + "ICC0,"},
        {"the type-flag models: type 4 on the back turns the custom key off",
         kTypeFlag,
         [](DriverDevmode& d) {
             d.priv.duplexMode = 2;
             d.priv.back.overcoat = 1, d.priv.back.watermarkOn = 1, d.priv.back.watermarkKey = 4;
         },
         kStart + "NOC1,BSO," + kFamily3Job + "KGE2," + kFrontImage + kFamily3Overcoat +
             "LVT5,CKIOFF,LVM000000,TRO0," + kFamily3FullCard + "ICC0,",
         CardSide::Back,
         {},
         0,
         0b1111},
        {"overcoat without watermark", kFamily3, FrontOvercoat([](SideSettings&) {}),
         head + "OVRON,NNNOFF,USFOFF," + kFamily3FullCard + "ICC0,"},
        {"a patch at position 0 is sent as 25", kFamily3,
         FrontOvercoat([](SideSettings& s) { s.patchOn = 1; }),
         head + "OVRON,NNNOFF,USFOFF,LVT1,CKION,LVM000000,TRO0," + kFamily3FullCard +
             "PAT25,SNHOFF,ICC0,"},
        {"a patch at its lowest set bit, with the colour hole", kFamily3,
         FrontOvercoat(
             [](SideSettings& s) { s.patchOn = 1, s.patchPosition = 0x30, s.colourHole = 1; }),
         head + "OVRON,NNNOFF,USFOFF,LVT1,CKION,LVM000000,TRO0," + kFamily3FullCard +
             "PAT5,SNHON,ICC0,"},
        {"overcoat areas: only those with a width and a height", kFamily3,
         FrontOvercoat([](SideSettings& s) {
             s.overcoatAreasOn = 1, s.overcoatAreas[0] = {10, 100, 20, 50};
             s.overcoatAreas[1] = {500, 0, 10, 10};
         }),
         head + "OVRON,NNNOFF,USFOFF,PCT10,20,110,70,ICC0,"},
        {"two overcoat areas", kFamily3, FrontOvercoat([](SideSettings& s) {
             s.overcoatAreasOn = 1, s.overcoatAreas[0] = {10, 100, 20, 50};
             s.overcoatAreas[1] = {500, 200, 300, 100};
         }),
         head + "OVRON,NNNOFF,USFOFF,PCT10,20,110,70,PCT500,300,700,400,ICC0,"},
        {"hole type 1", kFamily3, FrontOvercoat([](SideSettings& s) { s.overcoatHoleType = 1; }),
         head + "OVRON,NNNOFF,USFOFF," + kFamily3FullCard + "NCT90,295,260,450,ICC0,"},
        {"hole type 2", kFamily3, FrontOvercoat([](SideSettings& s) { s.overcoatHoleType = 2; }),
         head + "OVRON,NNNOFF,USFOFF," + kFamily3FullCard + "NCT75,275,280,470,ICC0,"},
        {"hole type 3", kFamily3, FrontOvercoat([](SideSettings& s) { s.overcoatHoleType = 3; }),
         head + "OVRON,NNNOFF,USFOFF," + kFamily3FullCard + "NCT0,420,1025,590,ICC0,"},
        {"hole type 4", kFamily3, FrontOvercoat([](SideSettings& s) { s.overcoatHoleType = 4; }),
         head + "OVRON,NNNOFF,USFOFF," + kFamily3FullCard + "NCT0,400,1025,610,ICC0,"},
        {"custom holes with a width and a height", kFamily3, FrontOvercoat([](SideSettings& s) {
             s.overcoatHoleType = 5, s.overcoatHoles[0] = {900, 116, 10, 20};
         }),
         head + "OVRON,NNNOFF,USFOFF," + kFamily3FullCard + "NCT900,10,1016,30,ICC0,"},
        {"hole type 6 sends nothing", kFamily3,
         FrontOvercoat([](SideSettings& s) { s.overcoatHoleType = 6; }),
         head + "OVRON,NNNOFF,USFOFF," + kFamily3FullCard + "ICC0,"},
        {"family 2 model 5: rotation on or off, patch with its colour hole", kFamily3,
         [](DriverDevmode& d) {
             d.priv.familyCode = 2, d.priv.modelCode = 5;
             d.priv.front.overcoat = 1, d.priv.front.watermarkOn = 1;
             d.priv.front.watermarkRotation = 2, d.priv.front.watermarkLaminate = 1;
             d.priv.front.patchOn = 1;
         },
         kStart + "NOC1," + kJob + "KEE," + kFrontImage +
             "OVRON,NNNON,USFON,TROON,PCT0,0,1025,641,PAT25,SNHON,ICC0,"},
        {"another family: rotation and orientation words, the other full card", kFamily3,
         [](DriverDevmode& d) {
             d.priv.familyCode = 2, d.priv.modelCode = 6;
             d.priv.front.overcoat = 1, d.priv.front.watermarkOn = 1;
             d.priv.front.watermarkRotation = 3;
         },
         kStart + "NOC1," + kJob + "KGE,PAG1,IMFBGRK,XCO0,YCO0,WID1016,HGT642," +
             "OVRON,NNNOFF,USFON,TROON,HOLPOR,PCT0,0,999,641,ICC0,"},
    };
}

std::vector<HeaderCase> ColourCases() {
    const std::string head = kStart + "NOC1," + kFamily3Job + "KGE2," + kFrontImage + "OVROFF,";
    return {
        {"colour match 3 by the printer's film: matching off, power always",
         kFamily3,
         Private([](PrivateDevmode& p) { p.colourCorrection = 3; }),
         head + "ICC0,CPW50,",
         CardSide::Front,
         {},
         0b1111,
         0,
         false,
         4},
        {"colour match 3 with another film",
         kFamily3,
         Private([](PrivateDevmode& p) { p.colourCorrection = 3; }),
         head + "ICC3,CPW50,",
         CardSide::Front,
         {},
         0b1111,
         0,
         false,
         2},
        {"colour match 4", kFamily3, Private([](PrivateDevmode& p) { p.colourCorrection = 4; }),
         head + "ICC4,CPW50,"},
        {"colour match above 4, the powers, DDD", kFamily3, Private([](PrivateDevmode& p) {
             p.colourCorrection = 6, p.colourPower = 70, p.resinPower = 60, p.overcoatPower = 40,
             p.dddValue = 7;
         }),
         head + "ICC0,CPW70,KPW60,OPW40,DDD7,"},
        {"image offsets count up from 50 on family 3", kFamily3,
         Private([](PrivateDevmode& p) { p.imageStart = -50, p.imageEnd = 10; }),
         head + "ICC0,SOI0,EOI60,"},
    };
}

class CardHeaderTest : public CardJobFixture {
protected:
    std::string Header(const HeaderCase& c) {
        PDEV& pdev = NewPdev(c.driver);
        c.settings(pdev.Devmode);
        SetupMagTracks(pdev);
        for (const auto& [slot, text] : c.slots) {
            std::strcpy(pdev.MagTracks[slot].text, text.c_str());
        }
        GivePanels(CardSide::Front, c.frontPanels);
        GivePanels(CardSide::Back, c.backPanels);
        pdev.FrontHeld = c.frontHeld;
        pdev.PageWidthDots = c.pageWidth;
        pdev.RemotePrinter = c.remote;
        SetPrinterData(u"ES_FilmManufacturer", c.filmManufacturer);
        WriteCardHeader(pdev, c.side);
        return Output();
    }

    void Check(const std::vector<HeaderCase>& cases) {
        for (const HeaderCase& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(Header(c), c.expected);
        }
    }
};

TEST_F(CardHeaderTest, FamilyOne) {
    Check(FamilyOneCases());
}

TEST_F(CardHeaderTest, FamilyThree) {
    Check(FamilyThreeCases());
}

TEST_F(CardHeaderTest, SidesAndFreeText) {
    Check(SideCases());
}

TEST_F(CardHeaderTest, OvercoatWatermarksPatchesAndHoles) {
    Check(OvercoatCases());
}

TEST_F(CardHeaderTest, ColourMatchingPowersAndOffsets) {
    Check(ColourCases());
}

// The version as the header sends it: "VER", the driver's version, the suffix, ",".
std::string VersionCommand(const std::string& header) {
    const size_t start = kStart.size() + std::string("NOC1,").size();
    return header.substr(start, header.find(',', start) + 1 - start);
}

TEST_F(CardHeaderTest, TheFirmwareSuffixIsThePrintersOwnKeptToSafeCharacters) {
    // A printer named like the driver holds another version: it is not the one asked.
    InstallCardPrinter(kFamily3, kFamily3, u"C:\\other-port.prn");
    const HANDLE namedLikeDriver = testing_support::OpenTestPrinter(kFamily3, PRINTER_ALL_ACCESS);
    std::u16string other = u"WRONG", name = u"ES_FWVersion";
    SetPrinterDataW(namedLikeDriver, name.data(), REG_SZ, reinterpret_cast<LPBYTE>(other.data()),
                    static_cast<DWORD>((other.size() + 1) * sizeof(WCHAR)));
    ClosePrinter(namedLikeDriver);

    const std::pair<std::u16string, std::string> versions[] = {
        {u"B2.10-3", "VER2.0.25.0-B2.10-3,"},
        {u"B2.1 (rev:7)/x\u00E9\u0001", "VER2.0.25.0-B2.1rev7x,"},
        {u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "VER2.0.25.0-ABCDEFGHIJKLMNOPQRST,"},
        {std::u16string(50, u'7'), "VER2.0.25.0,"},  // 102 bytes with its terminator
    };
    for (const auto& [version, command] : versions) {
        SCOPED_TRACE(platform::Utf16ToUtf8(version));
        PDEV& pdev = NewPdev(kFamily3);
        SetPrinterText(u"ES_FWVersion", version);
        WriteCardHeader(pdev, CardSide::Front);
        EXPECT_EQ(VersionCommand(Output()), command);
    }

    PDEV& numbered = NewPdev(kFamily3);
    SetPrinterData(u"ES_FWVersion", 7);
    WriteCardHeader(numbered, CardSide::Front);
    EXPECT_EQ(VersionCommand(Output()), "VER2.0.25.0,");

    PDEV& familyOne = NewPdev(kFamily1);
    SetPrinterText(u"ES_FWVersion", u"B2.10");
    WriteCardHeader(familyOne, CardSide::Front);
    EXPECT_EQ(VersionCommand(Output()), "VER2.0.25.0,");
}

TEST_F(CardHeaderTest, MapWatermarkTypeByRow) {
    struct Row {
        SHORT family;
        SHORT model;
        DWORD codes[6];  // types 0 to 5
    };
    const Row rows[] = {
        {3, 11, {6, 7, 8, 9, 5, 6}},       {3, 28, {6, 7, 8, 9, 5, 6}},
        {3, 36, {254, 255, 2, 3, 4, 254}}, {3, 41, {254, 255, 2, 3, 4, 254}},
        {3, 26, {1, 2, 3, 5, 4, 1}},       {4, 59, {1, 2, 3, 5, 4, 1}},
        {3, 38, {2, 3, 4, 5, 2, 2}},       {3, 10, {1, 2, 3, 4, 5, 1}},
        {4, 57, {1, 2, 3, 4, 5, 1}},       {1, 0, {1, 2, 3, 4, 5, 1}},
    };
    for (const Row& row : rows) {
        PrivateDevmode priv{};
        priv.familyCode = row.family;
        priv.modelCode = row.model;
        for (int type = 0; type <= 5; ++type) {
            EXPECT_EQ(MapWatermarkType(priv, type), row.codes[type])
                << "model " << row.model << " type " << type;
        }
    }
}

TEST_F(CardHeaderTest, EncodeOnlyWithoutDataTellsTheConsoleUser) {
    const DWORD session = platform::sessions::UseStandInConsoleSession();
    PDEV& pdev = NewPdev(kFamily3);
    pdev.Devmode.priv.encodeOnly = 1;
    SetupMagTracks(pdev);
    WriteCardHeader(pdev, CardSide::Front);
    EXPECT_EQ(Output(), kStart + "NOC1," + kFamily3Job + "KGE2" + kEnd);

    const auto sent = platform::sessions::SentMessages();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].sessionId, session);
    EXPECT_EQ(sent[0].title, u"No magnetic data");
    EXPECT_EQ(sent[0].message, u"No magnetic data has been provided\nto encode/verify");
    EXPECT_EQ(sent[0].style, static_cast<DWORD>(MB_ICONINFORMATION));

    PDEV& verifyOnly = NewPdev(kFamily3);
    verifyOnly.Devmode.priv.verifyEncoding = 1;
    SetupMagTracks(verifyOnly);
    WriteCardHeader(verifyOnly, CardSide::Front);
    EXPECT_EQ(platform::sessions::SentMessages().size(), 1u);
}

TEST_F(CardHeaderTest, WithoutAConsoleSessionNoMessageIsSentAndTheJobIsWritten) {
    if (WTSGetActiveConsoleSessionId() != 0xFFFFFFFF) {
        GTEST_SKIP() << "this machine has a console session";
    }
    PDEV& pdev = NewPdev(kFamily3);
    pdev.Devmode.priv.encodeOnly = 1;
    SetupMagTracks(pdev);
    WriteCardHeader(pdev, CardSide::Front);
    EXPECT_EQ(Output(), kStart + "NOC1," + kFamily3Job + "KGE2" + kEnd);
    EXPECT_TRUE(platform::sessions::SentMessages().empty());
}

TEST_F(CardHeaderTest, TheHeaderLeavesTheLanguageModuleOthersHold) {
    PDEV& pdev = NewPdev(kFamily3);
    PrivateDevmode priv{};
    ASSERT_TRUE(LoadLanguageDll(priv, LanguageDllUser::Graphics));
    const HMODULE held = LoadedLanguageDll();
    WriteCardHeader(pdev, CardSide::Front);
    WriteCardHeader(pdev, CardSide::Front);
    EXPECT_EQ(LoadedLanguageDll(), held);
    WCHAR text[8] = {};
    EXPECT_EQ(LoadStringW(held, 4000, text, 8), 3);
    EXPECT_STREQ(pdev.LanguageCode, "ENG");
    FreeLanguageDll(priv);
}

TEST_F(CardHeaderTest, WithoutALanguageModuleTheJobFailsAndNothingIsWritten) {
    PDEV& pdev = NewPdev(kFamily3);
    const auto drivers = platform::HostPath(u"C:\\Windows\\System32\\spool\\drivers\\x64\\3");
    ASSERT_TRUE(drivers);
    for (const char* module : {"cvameng.so", "cvamusa.so"}) {
        ASSERT_TRUE(std::filesystem::remove(*drivers / module)) << module;
    }
    std::u16string document = u"Card";
    DOC_INFO_1W info{document.data(), nullptr, nullptr};
    pdev.JobId = StartDocPrinterW(pdev.Printer, 1, reinterpret_cast<LPBYTE>(&info));
    ASSERT_NE(pdev.JobId, 0u);
    std::u16string debugOutput;
    platform::SetDebugOutputSink([&](const std::u16string& text) { debugOutput += text; });

    WriteCardHeader(pdev, CardSide::Front);

    platform::SetDebugOutputSink({});
    EXPECT_EQ(Output(), "");
    EXPECT_TRUE(pdev.Flags & kAborted);
    EXPECT_NE(debugOutput.find(u"no language module"), std::u16string::npos);
    DWORD needed = 0;
    GetJobW(pdev.Printer, pdev.JobId, 1, nullptr, 0, &needed);
    std::vector<BYTE> job(needed);
    ASSERT_TRUE(GetJobW(pdev.Printer, pdev.JobId, 1, job.data(), needed, &needed));
    const auto& jobInfo = *reinterpret_cast<const JOB_INFO_1W*>(job.data());
    EXPECT_TRUE(jobInfo.Status & JOB_STATUS_ERROR);
    EXPECT_EQ(platform::WideView(jobInfo.pStatus), u"No language module for the card header");
    EndDocPrinter(pdev.Printer);
}

TEST_F(CardHeaderTest, AnAbortedJobWritesNoHeader) {
    PDEV& pdev = NewPdev(kFamily3);
    pdev.Flags |= kAborted;
    WriteCardHeader(pdev, CardSide::Front);
    EXPECT_EQ(Output(), "");
}

}  // namespace
