// The driver interface, as one include.
#pragma once

#include "gdi/winddi.h"
