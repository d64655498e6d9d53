// Writes the resource script of one language module: its version, its string table and (when
// given) its dialog templates, in the Windows resource-script syntax that llvm-windres reads.
#pragma once

#include <map>
#include <string>

namespace language_rc {

// A text as a resource-script string literal: quotes doubled, backslashes, line breaks and
// tabs escaped.
std::string ScriptLiteral(const std::string& text);

// The script's version block and string table; `strings` maps ids to UTF-8 texts.
std::string VersionAndStrings(const std::map<int, std::string>& strings);

}  // namespace language_rc
