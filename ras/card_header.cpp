#include "card_header.h"

#include <cstring>

#include "baltrem_status_record.h"
#include "card_command_frame.h"
#include "header_commands.h"
#include "header_language.h"
#include "header_models.h"
#include "header_sections.h"
#include "mag_tracks.h"
#include "output_buffer.h"

static_assert(sizeof(PrivateDevmode::printerStatus) == sizeof(card_frame::BaltremStatusRecord));

namespace {

// Encode or verify without data on tracks 1 to 3: the printer must not verify; encode only
// also tells the user.
bool AllowsVerify(const PDEV& pdev, const HeaderLanguage& language) {
    const PrivateDevmode& priv = pdev.Devmode.priv;
    if (!(priv.verifyEncoding || priv.encodeOnly) || TracksHoldData(pdev) ||
        IsLaminateOnlyLaminatorJob(priv)) {
        return true;
    }
    if (priv.encodeOnly) {
        ShowNoMagneticDataMessage(language);
    }
    return false;
}

void WriteFrameStart(PDEV& pdev) {
    const char enq = card_frame::kEnq;
    for (size_t i = 0; i < card_frame::kJobPreambleLength; ++i) {
        AppendLiteral(pdev, std::string_view(&enq, 1));
    }
    const char start[] = {card_frame::kSoh, card_frame::kFieldEnd};
    AppendLiteral(pdev, std::string_view(start, sizeof(start)));
}

void WriteCopies(PDEV& pdev) {
    const unsigned copies = static_cast<WORD>(pdev.Devmode.dm.dmCopies);
    if (pdev.Devmode.priv.familyCode != kFamily3 && PrintsNoImage(pdev.Devmode.priv)) {
        AppendCommand(pdev, "NOC%u,", 0u);
        AppendCommand(pdev, "BBB%u,", copies);
    } else {
        AppendCommand(pdev, "NOC%u,", copies);
    }
}

// The front, and the back of a back-only card of family 3, carry the job's settings.
bool CarriesJobSettings(const PrivateDevmode& priv, CardSide side) {
    return side == CardSide::Front || (priv.familyCode == kFamily3 && priv.duplexMode == 2);
}

// The printer's K extraction: written without its comma.
void WriteKExtraction(PDEV& pdev) {
    const PrivateDevmode& priv = pdev.Devmode.priv;
    if (priv.familyCode == kFamily1 || IsFamily2Model5(priv)) {
        AppendLiteral(pdev, "KEE");
    } else if (priv.familyCode == kFamily3) {
        card_frame::BaltremStatusRecord status;
        std::memcpy(&status, priv.printerStatus, sizeof(status));
        AppendLiteral(pdev, status.field2 == 1 ? "KEE1" : status.field2 == 2 ? "KEE4" : "KGE2");
    } else {
        AppendLiteral(pdev, "KGE");
    }
}

}  // namespace

void WriteCardHeader(PDEV& pdev, CardSide side) {
    const HeaderLanguage language;
    if (!language.Loaded()) {
        StopJobWithoutLanguage(pdev);
        return;
    }
    KeepPrinterLanguage(pdev, language);
    const bool verifyAllowed = AllowsVerify(pdev, language);
    WriteFrameStart(pdev);
    WriteCopies(pdev);
    if (CarriesJobSettings(pdev.Devmode.priv, side)) {
        WriteJobSettings(pdev, verifyAllowed);
    }
    WriteKExtraction(pdev);
    if (PrintsNoImage(pdev.Devmode.priv)) {
        const char end[] = {card_frame::kFs, card_frame::kEtx};
        AppendLiteral(pdev, std::string_view(end, sizeof(end)));
    } else {
        AppendLiteral(pdev, ",");
        WriteImageCommands(pdev, side);
        WriteOvercoatCommands(pdev, side);
        WriteColourCommands(pdev, side);
    }
    FlushOutput(pdev);
}
