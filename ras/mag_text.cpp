#include "mag_text.h"

BOOL TakeMagText(PDEV&, SURFOBJ*, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*) {
    return FALSE;
}
