#include "settings_report.h"

#include <iomanip>
#include <sstream>
#include <string>

#include <platform_extensions.h>
#include <windows.h>

namespace demo {
namespace {

std::string Text(const WCHAR* field, size_t chars) {
    return platform::Utf16ToUtf8(std::u16string_view(field, wcsnlen(field, chars)));
}

std::string Hex(DWORD value) {
    std::ostringstream text;
    text << "0x" << std::hex << std::uppercase << value;
    return text.str();
}

template <typename... Values>
void Line(std::ostream& out, const char* label, const Values&... values) {
    out << "  " << std::left << std::setw(30) << label;
    ((out << values << ' '), ...);
    out << '\n';
}

void PrintPublic(std::ostream& out, const DEVMODEW& dm) {
    out << "Public part\n";
    Line(out, "device name", '"' + Text(dm.dmDeviceName, CCHDEVICENAME) + '"');
    Line(out, "spec/driver version", Hex(dm.dmSpecVersion), Hex(dm.dmDriverVersion));
    Line(out, "size/driver extra", dm.dmSize, dm.dmDriverExtra);
    Line(out, "fields", Hex(dm.dmFields));
    Line(out, "orientation", dm.dmOrientation == DMORIENT_PORTRAIT ? "portrait" : "landscape");
    Line(out, "paper size/length/width", dm.dmPaperSize, dm.dmPaperLength, dm.dmPaperWidth);
    Line(out, "copies/default source", dm.dmCopies, dm.dmDefaultSource);
    Line(out, "print quality/y resolution", dm.dmPrintQuality, dm.dmYResolution);
    Line(out, "colour/duplex/TrueType", dm.dmColor, dm.dmDuplex, dm.dmTTOption);
    Line(out, "ICM method/intent, dither", dm.dmICMMethod, dm.dmICMIntent, dm.dmDitherType);
}

void PrintSide(std::ostream& out, const char* name, SHORT colourFormat, const SideSettings& s) {
    static const char* const kFormats[] = {"YMC", "YMCK", "K only"};
    out << name << '\n';
    Line(out, "colour format",
         colourFormat >= 0 && colourFormat <= 2 ? kFormats[colourFormat] : "?");
    Line(out, "overcoat/watermark/patch", s.overcoat, s.watermarkOn, s.patchOn);
    Line(out, "rotate 180/orientation", s.rotate180, s.sideOrientation);
    Line(out, "mono halftoning/black panel", s.monoHalftoning, s.imageBlackPanel);
    Line(out, "resin: pictures YMC, text,", s.picturesYmcOnly, s.blackTextResin);
    Line(out, "  mono bitmaps, polygons", s.monoBitmapResin, s.blackPolygonResin);
    Line(out, "overcoat areas on/hole type", s.overcoatAreasOn, s.overcoatHoleType);
    Line(out, "resin areas", s.resinAreaCount);
    Line(out, "watermark key/map/rotation", s.watermarkKey + 1, Hex(s.watermarkMap),
         s.watermarkRotation * 90);
    Line(out, "laminate/custom key off", s.watermarkLaminate, s.customKeyOff);
    Line(out, "colour hole/patch position", s.colourHole, Hex(s.patchPosition));
}

void PrintPrivate(std::ostream& out, const PrivateDevmode& p) {
    out << "Private part\n";
    Line(out, "signature/flags", std::string(reinterpret_cast<const char*>(&p.signature), 4),
         Hex(p.flags));
    Line(out, "model/family code", p.modelCode, p.familyCode);
    Line(out, "family-one model", p.familyOneModel);
    Line(out, "resolution", p.resolutionX, p.resolutionY);
    Line(out, "page look (1 tabbed)", p.uiStyle);
    Line(out, "DDD value", p.dddValue);
    Line(out, "duplex mode/card type", p.duplexMode, p.cardTypeChoice);
    Line(out, "app orientation/hand feed", p.appDeterminesOrientation, p.handFeed);
    Line(out, "reject/eject side", p.cardReject, p.ejectSide);
    Line(out, "image size/card length/tape", p.imageSizeMode, p.cardLength, p.tapeLength);
    Line(out, "colour correction", p.colourCorrection);
    Line(out, "print speed/sharpness/film", p.printSpeed, p.sharpness, p.dyeFilm);
    Line(out, "pause spooler/no polling", p.pauseSpooler, p.pollingDisabled);
    Line(out, "powers colour/resin/overcoat", p.colourPower, p.resinPower, p.overcoatPower);
    Line(out, "image up-down/start/end", p.imageUpDown, p.imageStart, p.imageEnd);
    Line(out, "erase before print/powers", p.eraseBeforePrint, p.eraseStartPower, p.eraseEndPower,
         p.writePower);
    Line(out, "encode only/verify/concat", p.encodeOnly, p.verifyEncoding, p.concatMagStrings);
    Line(out, "JIS/auto settings/coercivity", p.jisEncoding, p.autoEncodingSettings, p.coercivity);
    Line(out, "bits per char (tracks 1-3)", p.trackBitsPerChar[0], p.trackBitsPerChar[1],
         p.trackBitsPerChar[2]);
    Line(out, "bits per inch (tracks 1-3)", p.trackBitsPerInch[0], p.trackBitsPerInch[1],
         p.trackBitsPerInch[2]);
    Line(out, "laminate only/sides/profile", p.laminateOnly, p.laminateSides, p.laminatorProfile);
    Line(out, "laminator settings", p.laminatorSettings[0], p.laminatorSettings[1],
         p.laminatorSettings[2], p.laminatorSettings[3], static_cast<SHORT>(p.laminatorSettings[4]),
         p.laminatorSettings[5], p.laminatorSettings[6]);
    Line(out, "US units", p.usUnits);
    Line(out, "colour adjustment gamma", p.colourAdjustment.caRedGamma,
         p.colourAdjustment.caGreenGamma, p.colourAdjustment.caBlueGamma);
    Line(out, "mag start position", p.magStartPosition);
    Line(out, "correction areas on/counts", p.correctionAreasOn,
         p.frontCorrection.correctionAreaCount, p.backCorrection.correctionAreaCount);
}

}  // namespace

void PrintSettings(std::ostream& out, const DriverDevmode& devmode) {
    PrintPublic(out, devmode.dm);
    PrintPrivate(out, devmode.priv);
    PrintSide(out, "Front", devmode.priv.colourFormatFront, devmode.priv.front);
    PrintSide(out, "Back", devmode.priv.colourFormatBack, devmode.priv.back);
}

}  // namespace demo
