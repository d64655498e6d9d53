#include "devmode_convert.h"

#include <algorithm>
#include <cstring>

#include <platform_extensions.h>
#include <windows.h>

#include "devmode_sanitize.h"

namespace {

// The dmSpecVersion that belongs to a public size; other sizes keep their own.
WORD SpecVersionForSize(WORD publicSize, WORD ownSpecVersion) {
    switch (publicSize) {
        case 188:
            return 0x320;
        case 212:
            return 0x400;
        case 220:
            return 0x401;
        default:
            return ownSpecVersion;
    }
}

bool IsUsableSource(const DEVMODEW* source, size_t sourceBytes) {
    return source != nullptr && DevmodeFitsBuffer(source, sourceBytes) &&
           SpecVersionForSize(source->dmSize, source->dmSpecVersion) != 0;
}

}  // namespace

int ConvertDevmodeVersion(const DEVMODEW* source, size_t sourceBytes, DEVMODEW* target,
                          size_t targetBytes) {
    if (!IsUsableSource(source, sourceBytes) || target == nullptr ||
        !DevmodeFitsBuffer(target, targetBytes)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    const WORD targetSize = target->dmSize;
    const WORD targetDriverVersion = target->dmDriverVersion;
    const WORD targetDriverExtra = target->dmDriverExtra;
    const WORD specVersion = SpecVersionForSize(targetSize, target->dmSpecVersion);
    if (specVersion == 0)
        return platform::Fail(ERROR_INVALID_PARAMETER, -1);
    const WORD sourceSize = source->dmSize;
    const size_t publicBytes = std::min(sourceSize, targetSize);
    const size_t privateBytes = std::min(source->dmDriverExtra, targetDriverExtra);
    const auto* from = reinterpret_cast<const BYTE*>(source);
    auto* to = reinterpret_cast<BYTE*>(target);
    std::memmove(to, from, publicBytes);
    target->dmSpecVersion = specVersion;
    target->dmSize = targetSize;
    target->dmDriverVersion = targetDriverVersion;
    target->dmDriverExtra = targetDriverExtra;
    std::memmove(to + targetSize, from + sourceSize, privateBytes);
    return static_cast<int>(publicBytes + privateBytes);
}

BOOL CopyDevmodeOut(const DriverDevmode& devmode, const DEVMODEW* caller, size_t callerBytes,
                    DEVMODEW* out, size_t outBytes) {
    if (out == nullptr) {
        return platform::Fail(ERROR_INVALID_PARAMETER);
    }
    const DEVMODEW& own = devmode.dm;
    if (caller == nullptr) {
        const size_t wholeBytes = size_t{own.dmSize} + own.dmDriverExtra;
        if (wholeBytes > sizeof(DriverDevmode) || wholeBytes > outBytes) {
            return platform::Fail(ERROR_INVALID_PARAMETER);
        }
        std::memcpy(out, &devmode, wholeBytes);
        return TRUE;
    }
    if (!DevmodeFitsBuffer(caller, callerBytes) || outBytes < kDevmodeHeaderSize) {
        return platform::Fail(ERROR_INVALID_PARAMETER);
    }
    const DEVMODEW& smallerPublic = caller->dmSize < own.dmSize ? *caller : own;
    const DEVMODEW& smallerPrivate = caller->dmDriverExtra < own.dmDriverExtra ? *caller : own;
    out->dmSpecVersion = smallerPublic.dmSpecVersion;
    out->dmSize = smallerPublic.dmSize;
    out->dmDriverVersion = smallerPrivate.dmDriverVersion;
    out->dmDriverExtra = smallerPrivate.dmDriverExtra;
    if (ConvertDevmodeVersion(&own, sizeof(DriverDevmode), out, outBytes) <= 0) {
        return platform::Fail(ERROR_INVALID_PARAMETER);
    }
    return TRUE;
}
