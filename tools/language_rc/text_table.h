// The texts of one language module as their reviewable source holds them: string ids with
// their texts, and the captions of the dialog templates.
#pragma once

#include <map>
#include <string>

namespace language_rc {

struct Text {
    std::string value;  // UTF-8, escapes resolved
    bool fixed = false;
    int line = 0;
};

struct TextTable {
    std::string path;
    std::map<int, Text> strings;
    std::map<int, Text> captions;
};

// Reads a text source. Each line is "<id> [fixed|drafted] "<text>"" or
// "dialog <template id> [fixed|drafted] "<caption>""; "#" starts a comment line. The status
// word is required when requireStatus is set (the English reference) and refused otherwise.
// Throws std::runtime_error naming the file and line of the first fault.
TextTable ReadTextTable(const std::string& path, bool requireStatus);

// The same from text already in memory; `path` only names it in messages.
TextTable ParseTextTable(const std::string& source, const std::string& path, bool requireStatus);

}  // namespace language_rc
