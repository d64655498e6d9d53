// The window system's standard and common control classes, registered with the system's
// classes.
#pragma once

namespace platform::user {

void RegisterButtonClass();
void RegisterComboBoxClass();
void RegisterEditClass();
void RegisterScrollBarClass();
void RegisterStaticClass();

// The common controls.
void RegisterIpAddressClass();
void RegisterProgressClass();
void RegisterTabControlClass();
void RegisterTooltipClass();
void RegisterTrackBarClass();
void RegisterTreeViewClass();
void RegisterUpDownClass();

}  // namespace platform::user
