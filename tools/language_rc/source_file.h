// Reading the generator's source files.
#pragma once

#include <string>

namespace language_rc {

// The whole file; throws std::runtime_error naming it when it cannot be read.
std::string ReadSourceFile(const std::string& path);

}  // namespace language_rc
