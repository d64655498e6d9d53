// Integer arithmetic on coordinates that never overflows: sums and differences of LONG
// coordinates are taken in 64 bits and clamped back into the LONG range where a result must be
// a LONG; exact scaling of 64-bit lengths takes 128-bit products.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <winddi.h>

namespace platform::gdi {

__extension__ typedef __int128 Int128;

inline LONG ClampToLong(int64_t value) {
    return static_cast<LONG>(std::clamp<int64_t>(value, std::numeric_limits<LONG>::min(),
                                                 std::numeric_limits<LONG>::max()));
}

// The nearest LONG, values beyond the range stopping at its ends.
inline LONG RoundToLong(double value) {
    return static_cast<LONG>(std::clamp(std::round(value), double{std::numeric_limits<LONG>::min()},
                                        double{std::numeric_limits<LONG>::max()}));
}

// a * b / c rounded towards zero; c must not be 0.
inline int64_t ScaledDown(int64_t a, int64_t b, int64_t c) {
    return static_cast<int64_t>(static_cast<Int128>(a) * b / c);
}

}  // namespace platform::gdi
