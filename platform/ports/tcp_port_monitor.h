// The standard TCP/IP port monitor: each port sends its jobs over a raw TCP connection to the
// printer's configured address and port. A connection that failed is opened anew at the next
// write; EndDocPort reports a job sent only once the printer has read it all and closed.
#pragma once

#include <winsplp.h>

namespace platform::ports {

const MONITOREX& TcpPortMonitor();

}  // namespace platform::ports
