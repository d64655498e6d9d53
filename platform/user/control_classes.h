// The window system's standard control classes, registered with the system's classes.
#pragma once

namespace platform::user {

void RegisterButtonClass();
void RegisterComboBoxClass();
void RegisterEditClass();
void RegisterScrollBarClass();
void RegisterStaticClass();

}  // namespace platform::user
