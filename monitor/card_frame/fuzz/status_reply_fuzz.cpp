// Printer replies of any shape read as status replies: the texts of the record stay
// terminated, the reserved word is never written and no field is made up.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "status_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    card_frame::BaltremStatusRecord record{};
    size_t fields = 0;
    card_frame::ReadStatusReply(
        std::string_view(reinterpret_cast<const char*>(data), size), record,
        [&](unsigned, std::string_view, card_frame::BaltremStatusRecord&) { ++fields; });
    const bool terminated = record.ModelName[31] == '\0' && record.PrinterSerial[19] == '\0' &&
                            record.PrintheadSerial[19] == '\0' && record.field5[19] == '\0' &&
                            record.FirmwareVersion[19] == u'\0' && record.field21[19] == '\0' &&
                            record.FilmType[19] == '\0';
    // Each field ends with a separator byte of the input.
    if (!terminated || record.reserved != 0 || fields > size) {
        std::abort();
    }
    return 0;
}
