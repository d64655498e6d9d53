// The settings of a DEVMODE as readable text.
#pragma once

#include <ostream>

#include "driver_devmode.h"

namespace demo {

void PrintSettings(std::ostream& out, const DriverDevmode& devmode);

}  // namespace demo
