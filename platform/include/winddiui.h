#pragma once

#include "gdi/winddiui.h"
