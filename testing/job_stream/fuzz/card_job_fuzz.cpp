// Any bytes read as a card job: a clear error or sides whose panels lie within the input and
// unpack into whole lines.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "card_job.h"
#include "head_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const job_stream::CardJob job = job_stream::ReadCardJob(std::span(data, size));
        size_t panelBytes = 0;
        for (const job_stream::CardJobSide& side : job.sides) {
            const auto layout = job_stream::HeadLayoutOf(side);
            for (const job_stream::Panel& panel : side.panels) {
                panelBytes += panel.bytes.size();
                if (layout) {
                    job_stream::UnpackPanel(panel, *layout);
                }
            }
        }
        if (panelBytes > size) {
            std::abort();
        }
    } catch (const job_stream::JobStreamError&) {
    }
    return 0;
}
