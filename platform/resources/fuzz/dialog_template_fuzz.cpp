// The dialog-template parser with a hostile template.
#include <cstdint>
#include <span>

#include "resources/dialog_template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::resources::ParseDialogTemplate(std::span<const BYTE>(data, size));
    return 0;
}
