#include "no_status_engine.h"

namespace monitor {

void WithoutStatusEngine(PortInstance&) {}

}  // namespace monitor
