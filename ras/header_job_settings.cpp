// The job's settings in the header.
#include <cstring>
#include <ctime>

#include "driver_version.h"
#include "firmware_suffix.h"
#include "header_commands.h"
#include "header_models.h"
#include "header_sections.h"
#include "laminator_commands.h"
#include "mag_tracks.h"
#include "paper_codes.h"

namespace {

constexpr SHORT kPowerDefault = 50;

// Seconds since 1970 by the layer's clock.
DWORD SecondsSince1970() {
    SYSTEMTIME now{};
    GetSystemTime(&now);
    std::tm calendar{};
    calendar.tm_year = now.wYear - 1900;
    calendar.tm_mon = now.wMonth - 1;
    calendar.tm_mday = now.wDay;
    calendar.tm_hour = now.wHour;
    calendar.tm_min = now.wMinute;
    calendar.tm_sec = now.wSecond;
    return static_cast<DWORD>(timegm(&calendar));
}

void WriteVersion(PDEV& pdev) {
    AppendCommand(pdev, "VER%s", kDriverVersionText);
    if (pdev.Devmode.priv.familyCode == kFamily3) {
        if (const auto suffix = ReadFirmwareVersionSuffix(pdev)) {
            AppendCommand(pdev, "-%s", suffix->c_str());
        }
    }
    AppendLiteral(pdev, ",");
}

const char* SpeedWord(SHORT printSpeed) {
    switch (printSpeed) {
        case 0:
            return "FAST";
        case 1:
            return "DEF";
        case 2:
            return "HQ";
        default:
            return nullptr;
    }
}

unsigned ErasePower(SHORT percent) {
    return static_cast<unsigned>(percent * 65535 / 100);
}

void WriteFamily3Settings(PDEV& pdev) {
    const PrivateDevmode& priv = pdev.Devmode.priv;
    const char* speed = SpeedWord(priv.printSpeed);
    if (!IsSpeedExemptModel(priv) && speed != nullptr) {
        AppendCommand(pdev, "RSP%s,", speed);
    }
    if (priv.eraseBeforePrint) {
        const CardArea& area = priv.eraseArea;
        AppendLiteral(pdev, "ERAON,");
        AppendCommand(pdev, "REA%u,%u,%u,%u,", area.left, area.top, area.left + area.width,
                      area.top + area.height);
    }
    if (priv.eraseStartPower != kPowerDefault) {
        AppendCommand(pdev, "EAS%u,", ErasePower(priv.eraseStartPower));
    }
    if (priv.eraseEndPower != kPowerDefault) {
        AppendCommand(pdev, "EAE%u,", ErasePower(priv.eraseEndPower));
    }
    if (priv.writePower != kPowerDefault) {
        AppendCommand(pdev, "EAW%u,", static_cast<unsigned>(priv.writePower));
    }
}

void WriteDyeFilm(PDEV& pdev) {
    switch (pdev.Devmode.priv.dyeFilm) {
        case 1:
        case 5:
            return AppendLiteral(pdev, "DY1,");
        case 2:
            return AppendLiteral(pdev, "DY3,");
        case 3:
            return AppendLiteral(pdev, "DY6,");
        case 4:
            return AppendLiteral(pdev, "DY8,");
        default:
            return;
    }
}

bool SendsCoercivity(const PrivateDevmode& priv) {
    if (priv.familyCode == kFamily1 || IsSpeedExemptModel(priv)) {
        return priv.autoEncodingSettings != 0;
    }
    return IsCoercivityModel(priv);
}

void WriteCoercivity(PDEV& pdev) {
    const PrivateDevmode& priv = pdev.Devmode.priv;
    if (SendsCoercivity(priv) && (priv.coercivity == 0 || priv.coercivity == 1)) {
        AppendLiteral(pdev, priv.coercivity == 0 ? "COEH," : "COEL,");
    }
}

const char* CharFormatWord(int track, SHORT option) {
    if (track == 1) {
        return option == 1 ? "MPC5," : option == 2 ? "MPC1," : nullptr;
    }
    return option == 0 ? "MPC7," : option == 2 ? "MPC1," : nullptr;
}

const char* DensityWord(int track, SHORT option) {
    if (track == 2) {
        return option == 0 ? "BPI210," : nullptr;
    }
    return option == 1 ? "BPI75," : nullptr;
}

void WriteTracks(PDEV& pdev) {
    const PrivateDevmode& priv = pdev.Devmode.priv;
    for (int track = 1; track <= 3; ++track) {
        const MagTrackSlot& slot = pdev.MagTracks[track];
        if (!SlotHoldsData(slot)) {
            continue;
        }
        const std::string_view text(slot.text, strnlen(slot.text, kMagTrackTextBytes));
        AppendLiteral(pdev, "MAG");
        AppendLiteral(pdev, text.substr(0, 2));
        if (priv.autoEncodingSettings) {
            for (const char* word : {CharFormatWord(track, priv.trackBitsPerChar[track - 1]),
                                     DensityWord(track, priv.trackBitsPerInch[track - 1])}) {
                if (word != nullptr) {
                    AppendLiteral(pdev, word);
                }
            }
        }
        AppendLiteral(pdev, text.substr(2));
        AppendLiteral(pdev, ",");
    }
}

void WriteMagneticSettings(PDEV& pdev, bool verifyAllowed) {
    const PrivateDevmode& priv = pdev.Devmode.priv;
    if (IsLaminateOnlyLaminatorJob(priv)) {
        return;
    }
    const bool verifies =
        priv.familyCode == kFamily1 || IsFamily2Model5(priv) || priv.familyCode == kFamily3;
    if (verifies && priv.verifyEncoding && verifyAllowed) {
        AppendLiteral(pdev, "MGVON,");
    }
    WriteCoercivity(pdev);
    WriteTracks(pdev);
}

void WriteFamily1Extras(PDEV& pdev) {
    const PrivateDevmode& priv = pdev.Devmode.priv;
    AppendCommand(pdev, "HFD%s,", OnOff(priv.handFeed && pdev.RemotePrinter == 0));
    if (priv.modelCode != 0 || (priv.familyOneModel != 2 && priv.familyOneModel != 3)) {
        return;
    }
    AppendCommand(pdev, "REJ%s,", OnOff(priv.cardReject));
    if (priv.familyOneModel == 3) {
        WriteLaminatorCommands(pdev);
    } else {
        AppendCommand(pdev, "ESS%u,", priv.ejectSide ? 2u : 1u);
    }
}

}  // namespace

void WriteJobSettings(PDEV& pdev, bool verifyAllowed) {
    const PrivateDevmode& priv = pdev.Devmode.priv;
    if (priv.duplexMode == 2) {
        AppendLiteral(pdev, "BSO,");
    }
    WriteVersion(pdev);
    AppendCommand(pdev, "LAN%s,", pdev.LanguageCode);
    AppendCommand(pdev, "TDT%X,", SecondsSince1970());
    if (pdev.Devmode.dm.dmPaperSize == kPaperCr79) {
        AppendLiteral(pdev, "CR79,");
    }
    if (priv.familyCode == kFamily3) {
        WriteFamily3Settings(pdev);
    }
    WriteDyeFilm(pdev);
    if (priv.jisEncoding) {
        AppendLiteral(pdev, "JIS2,");
    }
    WriteMagneticSettings(pdev, verifyAllowed);
    if (priv.familyCode == kFamily1) {
        WriteFamily1Extras(pdev);
    }
}
