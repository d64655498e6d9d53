#include <cstddef>

#include <gtest/gtest.h>

#include "driver_devmode.h"

namespace {

struct FieldPlace {
    const char* name;
    size_t offset;
    size_t width;
    size_t expectedOffset;
    size_t expectedWidth;
};

#define FIELD(member, offset, width)                                                              \
    FieldPlace {                                                                                  \
#member, offsetof(PrivateDevmode, member), sizeof(PrivateDevmode{}.member), offset, width \
    }
#define SIDE_FIELD(member, frontOffset, backOffset, width) \
    FIELD(front.member, frontOffset, width), FIELD(back.member, backOffset, width)

// Offsets and widths in bytes from the start of the private part, as the layout table gives them.
const FieldPlace kLayout[] = {
    FIELD(signature, 0, 4),
    FIELD(flags, 4, 4),
    FIELD(resolutionX, 240, 2),
    FIELD(resolutionY, 242, 2),
    FIELD(modelCode, 244, 2),
    FIELD(familyCode, 246, 2),
    FIELD(familyOneModel, 248, 2),
    FIELD(carriedWord, 252, 2),
    FIELD(uiStyle, 256, 4),
    FIELD(printerStatus, 260, 296),
    FIELD(dddValue, 556, 2),
    FIELD(documentPageCount, 558, 2),
    FIELD(duplexMode, 588, 2),
    FIELD(cardTypeChoice, 590, 2),
    FIELD(appDeterminesOrientation, 592, 4),
    FIELD(handFeed, 596, 4),
    FIELD(cardReject, 600, 4),
    FIELD(ejectSide, 604, 2),
    FIELD(imageSizeMode, 606, 2),
    FIELD(cardLength, 608, 2),
    FIELD(tapeLength, 610, 2),
    FIELD(colourFormatFront, 612, 2),
    FIELD(colourFormatBack, 898, 2),
    SIDE_FIELD(overcoat, 616, 900, 4),
    SIDE_FIELD(watermarkOn, 620, 904, 4),
    SIDE_FIELD(patchOn, 624, 908, 4),
    SIDE_FIELD(rotate180, 628, 912, 4),
    SIDE_FIELD(sideOrientation, 632, 916, 2),
    SIDE_FIELD(monoHalftoning, 634, 918, 2),
    SIDE_FIELD(imageBlackPanel, 636, 920, 2),
    SIDE_FIELD(picturesYmcOnly, 638, 922, 2),
    SIDE_FIELD(blackTextResin, 640, 924, 2),
    SIDE_FIELD(monoBitmapResin, 642, 926, 2),
    SIDE_FIELD(blackPolygonResin, 644, 928, 2),
    SIDE_FIELD(overcoatAreasOn, 646, 930, 2),
    SIDE_FIELD(overcoatHoleType, 648, 932, 2),
    SIDE_FIELD(overcoatAreas, 652, 936, 32),
    SIDE_FIELD(overcoatHoles, 684, 968, 32),
    SIDE_FIELD(resinAreas, 716, 1000, 160),
    SIDE_FIELD(resinAreas[9].height, 872, 1156, 4),
    SIDE_FIELD(resinAreaCount, 876, 1160, 2),
    SIDE_FIELD(watermarkKey, 878, 1162, 2),
    SIDE_FIELD(watermarkLaminate, 880, 1164, 2),
    SIDE_FIELD(customKeyOff, 882, 1166, 2),
    SIDE_FIELD(watermarkMap, 884, 1168, 4),
    SIDE_FIELD(watermarkRotation, 888, 1172, 2),
    SIDE_FIELD(colourHole, 890, 1174, 2),
    SIDE_FIELD(patchPosition, 892, 1176, 4),
    FIELD(dpiClass, 896, 2),
    FIELD(colourCorrection, 1180, 2),
    FIELD(saffrelPrinting, 1184, 4),
    FIELD(printSpeed, 1188, 2),
    FIELD(sharpness, 1190, 2),
    FIELD(dyeFilm, 1192, 2),
    FIELD(pauseSpooler, 1196, 4),
    FIELD(pollingDisabled, 1200, 4),
    FIELD(dynamicUiOff, 1204, 4),
    FIELD(spareWords, 1208, 12),
    FIELD(colourPower, 1220, 2),
    FIELD(resinPower, 1222, 2),
    FIELD(overcoatPower, 1224, 2),
    FIELD(imageUpDown, 1226, 2),
    FIELD(imageStart, 1228, 2),
    FIELD(imageEnd, 1230, 2),
    FIELD(eraseBeforePrint, 1232, 4),
    FIELD(eraseArea, 1236, 16),
    FIELD(eraseArea.left, 1236, 4),
    FIELD(eraseArea.width, 1240, 4),
    FIELD(eraseArea.top, 1244, 4),
    FIELD(eraseArea.height, 1248, 4),
    FIELD(eraseStartPower, 1252, 2),
    FIELD(eraseEndPower, 1254, 2),
    FIELD(writePower, 1256, 2),
    FIELD(encodeOnly, 1260, 4),
    FIELD(verifyEncoding, 1264, 4),
    FIELD(concatMagStrings, 1268, 4),
    FIELD(jisEncoding, 1272, 4),
    FIELD(autoEncodingSettings, 1276, 2),
    FIELD(coercivity, 1278, 2),
    FIELD(trackBitsPerChar, 1280, 6),
    FIELD(trackBitsPerInch, 1286, 6),
    FIELD(laminateOnly, 1292, 4),
    FIELD(laminateSides, 1296, 2),
    FIELD(laminatorProfile, 1298, 2),
    FIELD(laminatorProfileName, 1300, 512),
    FIELD(laminatorSettings, 1812, 14),
    FIELD(usUnits, 1836, 2),
    FIELD(printerName, 1838, 1022),
    FIELD(colourAdjustment, 3004, 24),
    FIELD(languageDll, 3032, 8),
    FIELD(sheetPrinter, 3048, 8),
    FIELD(magStartPosition, 3060, 4),
    FIELD(imagePreview, 3064, 4),
    FIELD(previewPicture, 3068, 2),
    FIELD(uvOn[0], 3072, 4),
    FIELD(uvOn[1], 3076, 4),
    FIELD(spareDword, 3080, 4),
    FIELD(bendSolution, 3084, 4),
    FIELD(correctionAreasOn, 3088, 4),
    FIELD(frontCorrection.correctionAreas, 3092, 100),
    FIELD(frontCorrection.correctionAreas[0].colourChoice, 3092, 2),
    FIELD(frontCorrection.correctionAreas[0].area, 3096, 16),
    FIELD(frontCorrection.correctionAreas[4].area.height, 3188, 4),
    FIELD(frontCorrection.correctionAreaCount, 3192, 2),
    FIELD(backCorrection.correctionAreas, 3196, 100),
    FIELD(backCorrection.correctionAreas[1].colourChoice, 3216, 2),
    FIELD(backCorrection.correctionAreaCount, 3296, 2),
};

TEST(DriverDevmodeLayout, EveryPrivateFieldSitsAtItsOffsetWithItsWidth) {
    for (const FieldPlace& field : kLayout) {
        EXPECT_EQ(field.offset, field.expectedOffset) << field.name;
        EXPECT_EQ(field.width, field.expectedWidth) << field.name;
    }
}

TEST(DriverDevmodeLayout, PrivatePartFollowsThe220BytePublicPart) {
    EXPECT_EQ(sizeof(DEVMODEW), 220u);
    EXPECT_EQ(offsetof(DriverDevmode, priv), 220u);
    EXPECT_EQ(sizeof(PrivateDevmode), 3312u);
    EXPECT_EQ(sizeof(DriverDevmode), 3532u);
}

}  // namespace
