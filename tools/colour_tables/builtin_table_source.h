// Writes the driver's two built-in colour-match tables as C++ source: 17 values x 17
// saturations x 48 hues of {hue, saturation, value, cyan, magenta, yellow, 0}, value outermost.
#pragma once

#include <ostream>

namespace colour_tables {

void WriteBuiltInTableSource(std::ostream& out);

}  // namespace colour_tables
