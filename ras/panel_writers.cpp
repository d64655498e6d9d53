#include "panel_writers.h"

#include "card_command_frame.h"
#include "header_commands.h"
#include "mag_tracks.h"
#include "model_table.h"
#include "output_buffer.h"
#include "panel_records.h"
#include "tarvo_panels.h"

namespace {

// Each panel is named after the channel its dye comes from: yellow from blue, and so on.
constexpr const char* kSizeWords[] = {"SZB", "SZG", "SZR", "SZK"};
constexpr const char* kLabels[] = {"B:", "G:", "R:", "K:"};

void AppendByte(PDEV& pdev, char byte) {
    AppendLiteral(pdev, std::string_view(&byte, 1));
}

void WritePanel(PDEV& pdev, const PanelRecord& record, DWORD type) {
    if (!(pdev.Flags & kAborted) && record.length != 0) {
        AppendOutput(pdev, record.data, record.length);
    }
    AppendByte(pdev, card_frame::kFs);
    AppendLiteral(pdev, kLabels[type]);
}

// A side with nothing to print still carries the front's K panel (empty once released).
bool SendsFrontK(const PDEV& pdev, DWORD mask) {
    return mask == 0 && !TracksHoldData(pdev);
}

}  // namespace

void WritePanelSizes(PDEV& pdev, CardSide side) {
    const DWORD mask = PanelPresenceMask(pdev, side);
    const char* separator = "";
    for (DWORD type = kYellowPanel; type <= kKPanel; ++type) {
        if (mask & (1u << type)) {
            AppendCommand(pdev, "%s%s%u", separator, kSizeWords[type],
                          SidePanel(pdev, side, type).length);
            separator = ",";
        }
    }
    if (SendsFrontK(pdev, mask)) {
        AppendCommand(pdev, "SZK%u", SidePanel(pdev, CardSide::Front, kKPanel).length);
    }
    AppendByte(pdev, card_frame::kFs);
}

void WritePanels(PDEV& pdev, CardSide side) {
    if (IsTarvo(pdev)) {
        WriteTarvoPanels(pdev, side);
        return;
    }
    const DWORD mask = PanelPresenceMask(pdev, side);
    for (DWORD type = kYellowPanel; type <= kKPanel; ++type) {
        if (mask & (1u << type)) {
            WritePanel(pdev, SidePanel(pdev, side, type), type);
        }
    }
    if (SendsFrontK(pdev, mask)) {
        WritePanel(pdev, SidePanel(pdev, CardSide::Front, kKPanel), kKPanel);
    }
    AppendByte(pdev, card_frame::kEtx);
}
