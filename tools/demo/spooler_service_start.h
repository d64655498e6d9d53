// The demo prints through the spooler service of its root: it starts one when none is running.
#pragma once

#include <ostream>

namespace demo {

// Starts the service of the root (spoolsvc, beside this program) when none answers, and says
// so; false when none could be started.
bool EnsureSpoolerService(std::ostream& out);

}  // namespace demo
