// The card that areas lie on, in printer dots at 300 dpi.
#pragma once

#include "driver_devmode.h"

struct CardBounds {
    LONG width;
    LONG height;
};

// 1036 x 664 dots for the reverse-transfer family, 1016 x 642 for the others.
CardBounds CardBoundsOf(SHORT familyCode);

// Moves the area into the card: left and top within the card's width and height, width and
// height within what is left of the card after them, none of them negative.
void KeepInsideCard(CardArea& area, CardBounds card);
