// Device fonts: the driver has none. It reports the two modes it answers; the metrics of a
// device font it cannot give.
#include <cstring>

#include <platform_extensions.h>

#include "hooks.h"

namespace {

bool IsAnsweredMode(ULONG inputSize, PVOID input) {
    ULONG asked = 0;
    if (input == nullptr || inputSize < sizeof(asked))
        return false;
    std::memcpy(&asked, input, sizeof(asked));
    return asked == QUERYESCSUPPORT || asked == GETEXTENDEDTEXTMETRICS;
}

}  // namespace

ULONG APIENTRY DrvFontManagement(SURFOBJ* surface, FONTOBJ*, ULONG mode, ULONG inputSize,
                                 PVOID input, ULONG, PVOID) try {
    switch (mode) {
        case QUERYESCSUPPORT:
            return IsAnsweredMode(inputSize, input) ? TRUE : FALSE;
        case GETEXTENDEDTEXTMETRICS:
            return ValidPdev(surface) != nullptr ? FALSE : platform::Fail(ERROR_INVALID_PARAMETER);
        default:
            return FALSE;
    }
}
EXPORT_GUARD(DDI_ERROR)
