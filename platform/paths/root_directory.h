// The root directory as the layer makes it: private to the user who first uses it, so that
// nothing below it is reachable by other users whatever the modes of its files.
#pragma once

namespace platform {

// Makes the root directory when it is missing, with mode 0700 (its missing parents with the
// usual modes). False with errno set when it cannot be made.
bool EnsureRootDirectory();

// Changes whenever another root directory is set, so that what is kept about the root can
// tell that it is out of date.
unsigned RootDirectoryVersion();

}  // namespace platform
