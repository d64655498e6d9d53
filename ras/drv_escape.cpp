// Escapes from applications: none is supported, so QUERYESCSUPPORT answers 0 for every one.
#include "hooks.h"

ULONG APIENTRY DrvEscape(SURFOBJ*, ULONG, ULONG, PVOID, ULONG, PVOID) {
    return 0;
}
