// Device fonts: the driver has none.
#include "hooks.h"

ULONG APIENTRY DrvFontManagement(SURFOBJ*, FONTOBJ*, ULONG, ULONG, PVOID, ULONG, PVOID) {
    return 0;
}
