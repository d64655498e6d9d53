// How a card side uses the black resin panel.
#pragma once

#include "pdev.h"

enum ResinModeValue : SHORT {
    kColourPanelsOnly = 0,
    kColourAndResin = 1,
    kResinOnly = 2,
};

// The side's colour format, except that a family-3 printer loaded with a resin-only ribbon
// (it reports no colour length but a resin length) prints resin only, unless the settings
// turn the dynamic interface off.
SHORT EffectiveResinMode(PDEV& pdev, CardSide side);
