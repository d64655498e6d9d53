// The desktop front: a module of its own that shows the top-level windows as real windows on a
// desktop. The layer loads it only when a window is first shown and the setting or a display
// asks for it, so that headless processes never load the toolkit it uses.
#pragma once

namespace platform::user {

// Loads and starts the front the first time it is asked for; true while one runs.
bool StartDesktopFront();

}  // namespace platform::user
