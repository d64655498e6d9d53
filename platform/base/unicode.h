// UTF-8 <-> UTF-16 conversion for the layer's own boundaries (file names, logs, databases).
#pragma once

#include <string>
#include <string_view>

#include "base/win_types.h"

namespace platform {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
// The text of a terminated wide string; an empty view for null.
std::u16string_view WideView(const WCHAR* s);

}  // namespace platform
