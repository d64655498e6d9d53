// The platform's core interfaces, as one include.
#pragma once

#include "base/clock.h"
#include "base/code_page.h"
#include "base/debug_output.h"
#include "base/heap.h"
#include "base/process_info.h"
#include "base/text_format.h"
#include "base/wide_string.h"
#include "base/win_errors.h"
#include "base/win_types.h"
#include "gdi/devmode.h"
#include "modules/module_files.h"
#include "paths/system_directories.h"
#include "registry/registry.h"
