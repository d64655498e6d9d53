// The window system's own classes: the dialog class and the standard controls.
#include <mutex>

#include "user/window_class.h"

namespace platform::user {

void RegisterSystemClasses() {
    static std::once_flag once;
    std::call_once(once, [] {});
}

}  // namespace platform::user
