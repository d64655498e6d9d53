// The .res reader with a hostile image, and the parsers the layer hands its entries to.
#include <cstdint>
#include <span>

#include "resources/dialog_template.h"
#include "resources/dib_resource.h"
#include "resources/res_format.h"
#include "resources/string_block.h"

using namespace platform::resources;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ResEntries read = ReadResEntries(std::span<const BYTE>(data, size));
    for (const ResEntry& entry : read.entries) {
        if (entry.type.ordinal == 5)
            ParseDialogTemplate(entry.data);
        else if (entry.type.ordinal == 2)
            ParseDibResource(entry.data);
        else if (entry.type.ordinal == 6)
            StringInBlock(entry.data, entry.name.ordinal);
    }
    return 0;
}
