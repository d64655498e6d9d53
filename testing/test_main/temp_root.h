// The root directory of the running test process: made fresh at start, removed at exit
// (kept when KEEP_TEST_ROOT is set, for a look afterwards).
#pragma once

#include <filesystem>

namespace testing_support {

const std::filesystem::path& TestRoot();

}  // namespace testing_support
