#include "event_devmode.h"

#include <cstring>
#include <optional>

namespace {

std::optional<DriverDevmode> eventDevmode;

// The caller guarantees dmSize + dmDriverExtra readable bytes, so the signature can be read
// once both sizes are this driver's.
bool IsDriverDevmode(const DEVMODEW& devmode) {
    if (devmode.dmSize != kPublicDevmodeSize || devmode.dmDriverExtra != kPrivateDevmodeSize) {
        return false;
    }
    DWORD signature = 0;
    std::memcpy(&signature, reinterpret_cast<const BYTE*>(&devmode) + kPublicDevmodeSize,
                sizeof(signature));
    return signature == kPrivateSignature;
}

}  // namespace

void KeepEventDevmode(const DEVMODEW* devmode) {
    eventDevmode.reset();
    if (devmode != nullptr && IsDriverDevmode(*devmode)) {
        eventDevmode.emplace();
        std::memcpy(&*eventDevmode, devmode, kDriverDevmodeSize);
    }
}

DriverDevmode* EventDevmode() {
    return eventDevmode ? &*eventDevmode : nullptr;
}
