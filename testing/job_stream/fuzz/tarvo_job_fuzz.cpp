// Any bytes read as a reverse-transfer job: a clear error, or sides whose panels and previews
// lie within the input and whose tracks decode within their blocks.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "tarvo_job.h"
#include "track_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const job_stream::TarvoJob job = job_stream::ReadTarvoJob(std::span(data, size));
        size_t bytes = 0;
        for (const job_stream::TarvoSide& side : job.sides) {
            bytes += side.preview.size() / 3 * 2;
            for (const job_stream::TarvoPanel& panel : side.panels) {
                bytes += panel.bytes.size();
            }
        }
        if (bytes > size) {
            std::abort();
        }
        if (job.tracks) {
            for (const job_stream::TarvoTrack& track : job.tracks->tracks) {
                job_stream::DecodeTrack(track.bits, track.bitCount,
                                        job_stream::LikelyCoding(track.bits, track.bitCount, true));
                job_stream::DecodeTrack(track.bits, track.bitCount, job_stream::TrackCoding::Hex);
            }
        }
    } catch (const job_stream::JobStreamError&) {
    }
    return 0;
}
