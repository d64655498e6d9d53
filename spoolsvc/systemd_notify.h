// Tells systemd that the service is ready, when systemd started it (Type=notify).
#pragma once

void NotifySystemdReady();
