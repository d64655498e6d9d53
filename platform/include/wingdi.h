#pragma once

#include "gdi/wingdi.h"
