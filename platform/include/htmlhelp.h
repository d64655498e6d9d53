// Compiled help: showing a topic of a help file.
#pragma once

#include <windef.h>

#define HH_DISPLAY_TOPIC 0x0000

// HH_DISPLAY_TOPIC opens `file` ("x.chm", optionally "x.chm::/topic.htm") with the desktop's
// opener; `data` may name the topic. Answers the help window, or null when the file is not
// installed, the command is another one or the opener cannot start.
HWND HtmlHelpW(HWND caller, LPCWSTR file, UINT command, DWORD_PTR data);
