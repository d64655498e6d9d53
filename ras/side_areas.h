// The K areas and colour-correction areas of the side being rendered, as rectangles in printer
// dots, and the tests of a page pixel against them.
#pragma once

#include "pdev.h"

// Takes the side's areas from the private DEVMODE: up to 10 K areas (none when the count is
// above 10; an area whose four values are 0 is left out) and up to 5 colour-correction areas
// (none above 5). A stored area counts y from the card's far edge; its rectangle counts from
// the near edge of a card 642 dots high (664 for the reverse-transfer family).
void TakeSideAreas(PDEV& pdev, CardSide side);

// A page pixel (page column, page row) is the card point x = column, y = row, except on a
// portrait page (dmOrientation 1), where x = row and y = column. A rectangle holds the points
// with left <= x < right and top <= y < bottom.
bool InKArea(const PDEV& pdev, LONG column, LONG row);
// The colour-match choice (1-based plane) of the first colour-correction area that holds the
// point; -1 when none does.
LONG InColourArea(const PDEV& pdev, LONG column, LONG row);
