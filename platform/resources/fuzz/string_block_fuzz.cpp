// String loading from a hostile string block: every one of its sixteen strings, as the layer
// finds them and converts them to the ANSI code page.
#include <cstdint>
#include <span>
#include <string>

#include <windows.h>

#include "resources/string_block.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (UINT id = 0; id < 16; ++id) {
        const auto found =
            platform::resources::StringInBlock(std::span<const BYTE>(data, size), id);
        if (!found)
            continue;
        std::string ansi(found->length * 2, '\0');
        WideCharToMultiByte(CP_ACP, 0, found->text, static_cast<int>(found->length), ansi.data(),
                            static_cast<int>(ansi.size()), nullptr, nullptr);
    }
    return 0;
}
