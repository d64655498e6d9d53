// The private part's layout, field by field: each field's offset from the start of the
// private part and its width in bytes, as the layout table gives them, checked when this file
// compiles.
#include <cstddef>

#include "driver_devmode.h"

namespace {

#define FIELD_AT(member, offset, width)                                                       \
    static_assert(offsetof(PrivateDevmode, member) == (offset), #member " sits at " #offset); \
    static_assert(sizeof(PrivateDevmode{}.member) == (width), #member " is " #width " bytes wide")
#define SIDE_FIELD_AT(member, frontOffset, backOffset, width) \
    FIELD_AT(front.member, frontOffset, width);               \
    FIELD_AT(back.member, backOffset, width)

static_assert(sizeof(DEVMODEW) == kPublicDevmodeSize);
FIELD_AT(signature, 0, 4);
FIELD_AT(flags, 4, 4);
FIELD_AT(resolutionX, 240, 2);
FIELD_AT(resolutionY, 242, 2);
FIELD_AT(modelCode, 244, 2);
FIELD_AT(familyCode, 246, 2);
FIELD_AT(familyOneModel, 248, 2);
FIELD_AT(carriedWord, 252, 2);
FIELD_AT(uiStyle, 256, 4);
FIELD_AT(printerStatus, 260, 296);
FIELD_AT(dddValue, 556, 2);
FIELD_AT(documentPageCount, 558, 2);
FIELD_AT(duplexMode, 588, 2);
FIELD_AT(cardTypeChoice, 590, 2);
FIELD_AT(appDeterminesOrientation, 592, 4);
FIELD_AT(handFeed, 596, 4);
FIELD_AT(cardReject, 600, 4);
FIELD_AT(ejectSide, 604, 2);
FIELD_AT(imageSizeMode, 606, 2);
FIELD_AT(cardLength, 608, 2);
FIELD_AT(tapeLength, 610, 2);
FIELD_AT(colourFormatFront, 612, 2);
FIELD_AT(colourFormatBack, 898, 2);
SIDE_FIELD_AT(overcoat, 616, 900, 4);
SIDE_FIELD_AT(watermarkOn, 620, 904, 4);
SIDE_FIELD_AT(patchOn, 624, 908, 4);
SIDE_FIELD_AT(rotate180, 628, 912, 4);
SIDE_FIELD_AT(sideOrientation, 632, 916, 2);
SIDE_FIELD_AT(monoHalftoning, 634, 918, 2);
SIDE_FIELD_AT(imageBlackPanel, 636, 920, 2);
SIDE_FIELD_AT(picturesYmcOnly, 638, 922, 2);
SIDE_FIELD_AT(blackTextResin, 640, 924, 2);
SIDE_FIELD_AT(monoBitmapResin, 642, 926, 2);
SIDE_FIELD_AT(blackPolygonResin, 644, 928, 2);
SIDE_FIELD_AT(overcoatAreasOn, 646, 930, 2);
SIDE_FIELD_AT(overcoatHoleType, 648, 932, 2);
SIDE_FIELD_AT(overcoatAreas, 652, 936, 32);
SIDE_FIELD_AT(overcoatHoles, 684, 968, 32);
SIDE_FIELD_AT(resinAreas, 716, 1000, 160);
SIDE_FIELD_AT(resinAreas[9].height, 872, 1156, 4);
SIDE_FIELD_AT(resinAreaCount, 876, 1160, 2);
SIDE_FIELD_AT(watermarkKey, 878, 1162, 2);
SIDE_FIELD_AT(watermarkLaminate, 880, 1164, 2);
SIDE_FIELD_AT(customKeyOff, 882, 1166, 2);
SIDE_FIELD_AT(watermarkMap, 884, 1168, 4);
SIDE_FIELD_AT(watermarkRotation, 888, 1172, 2);
SIDE_FIELD_AT(colourHole, 890, 1174, 2);
SIDE_FIELD_AT(patchPosition, 892, 1176, 4);
FIELD_AT(dpiClass, 896, 2);
FIELD_AT(colourCorrection, 1180, 2);
FIELD_AT(saffrelPrinting, 1184, 4);
FIELD_AT(printSpeed, 1188, 2);
FIELD_AT(sharpness, 1190, 2);
FIELD_AT(dyeFilm, 1192, 2);
FIELD_AT(pauseSpooler, 1196, 4);
FIELD_AT(pollingDisabled, 1200, 4);
FIELD_AT(dynamicUiOff, 1204, 4);
FIELD_AT(spareWords, 1208, 12);
FIELD_AT(colourPower, 1220, 2);
FIELD_AT(resinPower, 1222, 2);
FIELD_AT(overcoatPower, 1224, 2);
FIELD_AT(imageUpDown, 1226, 2);
FIELD_AT(imageStart, 1228, 2);
FIELD_AT(imageEnd, 1230, 2);
FIELD_AT(eraseBeforePrint, 1232, 4);
FIELD_AT(eraseArea, 1236, 16);
FIELD_AT(eraseArea.left, 1236, 4);
FIELD_AT(eraseArea.width, 1240, 4);
FIELD_AT(eraseArea.top, 1244, 4);
FIELD_AT(eraseArea.height, 1248, 4);
FIELD_AT(eraseStartPower, 1252, 2);
FIELD_AT(eraseEndPower, 1254, 2);
FIELD_AT(writePower, 1256, 2);
FIELD_AT(encodeOnly, 1260, 4);
FIELD_AT(verifyEncoding, 1264, 4);
FIELD_AT(concatMagStrings, 1268, 4);
FIELD_AT(jisEncoding, 1272, 4);
FIELD_AT(autoEncodingSettings, 1276, 2);
FIELD_AT(coercivity, 1278, 2);
FIELD_AT(trackBitsPerChar, 1280, 6);
FIELD_AT(trackBitsPerInch, 1286, 6);
FIELD_AT(laminateOnly, 1292, 4);
FIELD_AT(laminateSides, 1296, 2);
FIELD_AT(laminatorProfile, 1298, 2);
FIELD_AT(laminatorProfileName, 1300, 512);
FIELD_AT(laminatorSettings, 1812, 14);
FIELD_AT(usUnits, 1836, 2);
FIELD_AT(printerName, 1838, 1022);
FIELD_AT(colourAdjustment, 3004, 24);
FIELD_AT(languageDll, 3032, 8);
FIELD_AT(sheetPrinter, 3048, 8);
FIELD_AT(magStartPosition, 3060, 4);
FIELD_AT(imagePreview, 3064, 4);
FIELD_AT(previewPicture, 3068, 2);
FIELD_AT(uvOn[0], 3072, 4);
FIELD_AT(uvOn[1], 3076, 4);
FIELD_AT(spareDword, 3080, 4);
FIELD_AT(bendSolution, 3084, 4);
FIELD_AT(correctionAreasOn, 3088, 4);
FIELD_AT(frontCorrection.correctionAreas, 3092, 100);
FIELD_AT(frontCorrection.correctionAreas[0].colourChoice, 3092, 2);
FIELD_AT(frontCorrection.correctionAreas[0].area, 3096, 16);
FIELD_AT(frontCorrection.correctionAreas[4].area.height, 3188, 4);
FIELD_AT(frontCorrection.correctionAreaCount, 3192, 2);
FIELD_AT(backCorrection.correctionAreas, 3196, 100);
FIELD_AT(backCorrection.correctionAreas[1].colourChoice, 3216, 2);
FIELD_AT(backCorrection.correctionAreaCount, 3296, 2);

}  // namespace
