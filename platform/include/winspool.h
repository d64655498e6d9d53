#pragma once

#include "spooler/winspool.h"
