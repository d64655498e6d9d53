// Critical sections: a lock that the owning thread may enter again (a recursive mutex).
#pragma once

#include <mutex>

#include "base/win_types.h"

struct CRITICAL_SECTION {
    alignas(std::recursive_mutex) BYTE lock[sizeof(std::recursive_mutex)];
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

void InitializeCriticalSection(LPCRITICAL_SECTION section);
void EnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);
