#include "panel_records.h"

#include <cstring>

namespace {

size_t FirstRecordOf(CardSide side) {
    return side == CardSide::Front ? 0 : kFrontPanelRecords;
}

CardSide CurrentSide(const PDEV& pdev) {
    return pdev.SideIsFront ? CardSide::Front : CardSide::Back;
}

}  // namespace

PanelRecord& SidePanel(PDEV& pdev, CardSide side, DWORD panelType) {
    return pdev.Panels[FirstRecordOf(side) + panelType];
}

const PanelRecord& SidePanel(const PDEV& pdev, CardSide side, DWORD panelType) {
    return pdev.Panels[FirstRecordOf(side) + panelType];
}

BOOL AllocSidePanels(PDEV& pdev, CardSide side, const DWORD (&panelBytes)[kFrontPanelRecords]) {
    FreeSidePanels(pdev, side);
    for (DWORD type = kYellowPanel; type <= kKPanel; ++type) {
        PanelRecord& record = SidePanel(pdev, side, type);
        record.panelType = type;
        if (panelBytes[type] == 0) {
            continue;
        }
        record.data = static_cast<BYTE*>(GlobalAlloc(GPTR, panelBytes[type]));
        if (record.data == nullptr) {
            FreeSidePanels(pdev, side);
            return FALSE;
        }
    }
    return TRUE;
}

void FreeSidePanels(PDEV& pdev, CardSide side) {
    for (DWORD type = kYellowPanel; type <= kKPanel; ++type) {
        PanelRecord& record = SidePanel(pdev, side, type);
        if (record.data != nullptr) {
            GlobalFree(record.data);
        }
        record = PanelRecord{};
    }
}

BOOL AppendPanelLine(PDEV& pdev, const BYTE* line, DWORD length, DWORD panelType, bool inked) {
    PanelRecord& record = SidePanel(pdev, CurrentSide(pdev), panelType);
    if (record.data == nullptr || GlobalSize(record.data) - record.length < length) {
        return FALSE;
    }
    std::memcpy(record.data + record.length, line, length);
    record.length += length;
    if (inked) {
        record.inked = 1;
    }
    return TRUE;
}

DWORD PanelPresenceMask(const PDEV& pdev, CardSide side) {
    DWORD mask = 0;
    for (DWORD type = kYellowPanel; type <= kKPanel; ++type) {
        const PanelRecord& record = SidePanel(pdev, side, type);
        if (record.data != nullptr && record.inked && record.length != 0) {
            mask |= 1u << type;
        }
    }
    return mask;
}
