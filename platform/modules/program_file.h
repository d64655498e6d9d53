// The running program's file.
#pragma once

#include <string>

#include "modules/program_file.h"

namespace platform {

// The running program's file as a Windows path.
std::u16string ProgramFilePath();

}  // namespace platform
