#include "side_output.h"

#include "card_header.h"
#include "model_table.h"
#include "output_buffer.h"
#include "panel_records.h"
#include "panel_writers.h"
#include "tarvo_job_writer.h"

namespace {

// The side's header (unless a reverse-transfer job written for the front already covers it),
// its panels and the release of its records. A card printer's encode-only or laminate-only
// side ends with its header; a reverse-transfer job's panels follow what its header declared.
void WriteSide(PDEV& pdev, CardSide side, bool header) {
    const PrivateDevmode& priv = pdev.Devmode.priv;
    if (IsTarvo(pdev)) {
        if (header) {
            WriteTarvoJob(pdev, side);
        }
        WritePanels(pdev, side);
    } else {
        WriteCardHeader(pdev, side);
        if (!priv.encodeOnly && !priv.laminateOnly) {
            WritePanelSizes(pdev, side);
            WritePanels(pdev, side);
        }
    }
    FreeSidePanels(pdev, side);
}

}  // namespace

void WriteRenderedSides(PDEV& pdev) {
    if (!pdev.FrontHeld) {
        WriteSide(pdev, pdev.SideIsFront ? CardSide::Front : CardSide::Back, true);
    } else if (!pdev.SideIsFront) {
        WriteSide(pdev, CardSide::Front, true);
        WriteSide(pdev, CardSide::Back, !IsTarvo(pdev));
    }
}

void WriteHeldFront(PDEV& pdev) {
    pdev.FrontHeld = 0;
    WriteSide(pdev, CardSide::Front, true);
    FlushOutput(pdev);
}
