// A modal dialog or message box that no test answers fails the running test by its title and
// text and is closed as Cancel would close it, so the test ends rather than hangs.
#pragma once

#include <string>

#include <windows.h>

namespace testing_support {

// "title: text" of a dialog, its texts being those of its static controls.
std::string DescribeModal(HWND dialog);
void FailUnexpectedModal(HWND dialog);

}  // namespace testing_support
