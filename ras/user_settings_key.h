// The user's key of the package's settings under HKCU.
#pragma once

#include <windows.h>

constexpr WCHAR kUserSettingsKey[] = u"SOFTWARE\\Corvanta Ltd.";
