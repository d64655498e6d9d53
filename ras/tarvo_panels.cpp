#include "tarvo_panels.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "output_buffer.h"
#include "panel_records.h"
#include "tarvo_job_writer.h"
#include "tarvo_preview.h"

namespace {

// A declared panel always has its full size: its lines, then zeros for any it lacks (all of
// them for a blank K panel), so the job's length stays true.
void WriteFullPanel(PDEV& pdev, const PanelRecord& record) {
    const DWORD length = record.data != nullptr ? std::min(record.length, kTarvoPanelBytes) : 0;
    if (length != 0) {
        AppendOutput(pdev, record.data, length);
    }
    if (length < kTarvoPanelBytes) {
        const std::vector<BYTE> zeros(kTarvoPanelBytes - length, 0);
        AppendOutput(pdev, zeros.data(), kTarvoPanelBytes - length);
    }
}

}  // namespace

void WriteTarvoPanels(PDEV& pdev, CardSide side) {
    if (pdev.TarvoEncodeOnly || (pdev.Flags & kAborted)) {
        return;
    }
    const DWORD declared = DeclaredTarvoPanels(pdev, side);
    for (DWORD type = kYellowPanel; type <= kKPanel; ++type) {
        if (declared & (1u << type)) {
            WriteFullPanel(pdev, SidePanel(pdev, side, type));
        }
    }
    const auto preview = std::make_unique<TarvoPreview>();
    BuildTarvoPreview(pdev, side, *preview);
    AppendOutput(pdev, preview->data(), kTarvoPreviewBytes);
}
