// Writes the dialog templates of one language module in the resource-script syntax.
#pragma once

#include <map>
#include <string>

#include "dialog_source.h"

namespace language_rc {

// Every template of the source as a DIALOGEX: its frame (by kind) and its page block's
// controls, with the module's texts: a control shows the string of its id (placeholders
// "#<id>"), a template the caption given for its id. Controls marked for one language appear
// only when `language` is that code. `mirrored` lays the templates out right to left with
// right-aligned texts.
std::string DialogTemplates(const DialogSource& source, const std::string& language,
                            const std::map<int, std::string>& strings,
                            const std::map<int, std::string>& captions, bool mirrored);

}  // namespace language_rc
