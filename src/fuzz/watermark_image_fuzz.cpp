// The watermark image parser with hostile files, into payload buffers too small and large.
#include <cstdint>
#include <vector>

#include "watermark_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FindWatermarkSegment(data, size);
    for (const size_t capacity : {size_t{0}, size_t{16}, size}) {
        std::vector<BYTE> payload(capacity);
        ExtractWatermarkPayload(payload.data(), capacity, data, size);
    }
    return 0;
}
