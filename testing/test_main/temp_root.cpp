#include "temp_root.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include <platform_extensions.h>

namespace testing_support {
namespace {

std::filesystem::path MakeTempRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "cardtest-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a test root under " + pattern);
    }
    return pattern;
}

struct TempRoot {
    std::filesystem::path path = MakeTempRoot();
    pid_t owner = getpid();  // forked children must not remove their parent's root
    TempRoot() { platform::SetRootDirectory(path); }
    ~TempRoot() {
        if (getpid() == owner && std::getenv("KEEP_TEST_ROOT") == nullptr) {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    }
};

}  // namespace

const std::filesystem::path& TestRoot() {
    static TempRoot root;
    return root.path;
}

}  // namespace testing_support
