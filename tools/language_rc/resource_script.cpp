#include "resource_script.h"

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
    std::string script =
        "1 VERSIONINFO\n"
        "FILEVERSION 2, 0, 25, 0\n"
        "PRODUCTVERSION 2, 0, 25, 0\n"
        "FILEOS 0x40004\n"
        "FILETYPE 0x2\n"
        "BEGIN\n"
        "    BLOCK \"StringFileInfo\"\n"
        "    BEGIN\n"
        "        BLOCK \"040904B0\"\n"
        "        BEGIN\n"
        "            VALUE \"FileDescription\", \"Language resources\"\n"
        "            VALUE \"FileVersion\", \"2.0.25.0\"\n"
        "            VALUE \"ProductVersion\", \"2.0.25.0\"\n"
        "        END\n"
        "    END\n"
        "    BLOCK \"VarFileInfo\"\n"
        "    BEGIN\n"
        "        VALUE \"Translation\", 0x409, 1200\n"
        "    END\n"
        "END\n\n"
        "STRINGTABLE\n"
        "BEGIN\n";
    for (const auto& [id, text] : strings)
        script += "    " + std::to_string(id) + ", " + ScriptLiteral(text) + "\n";
    return script + "END\n";
}

}  // namespace language_rc
