// The sample ID card: what an ID-card application draws on a card's page.
#pragma once

#include <windows.h>

#include "portrait_picture.h"

// The card's two pictures: the colour photo and its grey ghost.
struct CardPictures {
    DibPicture photo = ColourPortrait(120, 150);
    DibPicture ghost = GreyPortrait(60, 75);
};

// Draws the front of the sample card on the page of the DC, fitted to its size: a coloured
// header band with a logo and a coloured title, a colour photo, black text and lines, a black
// bar code, a grey ghost picture and a coloured footer. FALSE when a drawing call fails.
BOOL DrawSampleCard(HDC hdc, const CardPictures& pictures = CardPictures());
