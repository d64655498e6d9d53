// The DIB parser with a hostile bitmap resource; what it accepts is read to its last byte.
#include <cstdint>
#include <numeric>
#include <span>

#include "resources/dib_resource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto dib = platform::resources::ParseDibResource(std::span<const BYTE>(data, size));
    if (dib) {
        volatile unsigned sum = std::accumulate(dib->bits.begin(), dib->bits.end(), 0u) +
                                std::accumulate(dib->colorTable.begin(), dib->colorTable.end(), 0u);
        static_cast<void>(sum);
    }
    return 0;
}
