#include "module_version.h"

namespace module_version {

std::string VersionInfoBlock(std::string_view description) {
    return "1 VERSIONINFO\n"
           "FILEVERSION 2, 0, 25, 0\n"
           "PRODUCTVERSION 2, 0, 25, 0\n"
           "FILEOS 0x40004\n"
           "FILETYPE 0x2\n"
           "BEGIN\n"
           "    BLOCK \"StringFileInfo\"\n"
           "    BEGIN\n"
           "        BLOCK \"040904B0\"\n"
           "        BEGIN\n"
           "            VALUE \"FileDescription\", \"" +
           std::string(description) +
           "\"\n"
           "            VALUE \"FileVersion\", \"2.0.25.0\"\n"
           "            VALUE \"ProductVersion\", \"2.0.25.0\"\n"
           "        END\n"
           "    END\n"
           "    BLOCK \"VarFileInfo\"\n"
           "    BEGIN\n"
           "        VALUE \"Translation\", 0x409, 1200\n"
           "    END\n"
           "END\n";
}

}  // namespace module_version
