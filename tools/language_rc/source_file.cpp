#include "source_file.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace language_rc {

std::string ReadSourceFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error(path + ": cannot be read");
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

}  // namespace language_rc
