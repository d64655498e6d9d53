#include "resource_script.h"

#include "module_version.h"

namespace language_rc {

std::string ScriptLiteral(const std::string& text) {
    std::string literal = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                literal += "\"\"";
                break;
            case '\\':
                literal += "\\\\";
                break;
            case '\n':
                literal += "\\n";
                break;
            case '\t':
                literal += "\\t";
                break;
            default:
                literal += c;
        }
    }
    return literal + "\"";
}

std::string VersionAndStrings(const std::map<int, std::string>& strings) {
    std::string script = module_version::VersionInfoBlock("Language resources") +
                         "\n"
                         "STRINGTABLE\n"
                         "BEGIN\n";
    for (const auto& [id, text] : strings)
        script += "    " + std::to_string(id) + ", " + ScriptLiteral(text) + "\n";
    return script + "END\n";
}

}  // namespace language_rc
