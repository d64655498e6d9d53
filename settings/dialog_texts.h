// The loaded language module's texts applied to dialogs, and measures of its texts.
#pragma once

#include <windows.h>

// Sets the window's title to text `titleId` when that is non-zero, then gives every child
// window with a non-zero control id the text of its id (at most 499 characters); children
// whose id has no text keep theirs.
void ApplyDialogTexts(HWND window, UINT titleId);

// The width in pixels of the "rotate" label's text (10721) in the window's device context;
// 0 when the loaded module lacks that text.
int MeasureRotateLabelWidth(HWND window);
