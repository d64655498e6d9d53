#include "address_space_limit.h"

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

#include "sanitizers.h"

namespace testing_support {

bool LimitAddressSpace(size_t headroom) {
    if (kUnderSanitizer)
        return false;
    std::ifstream status("/proc/self/statm");
    size_t pages = 0;
    status >> pages;
    const rlim_t most = pages * static_cast<size_t>(sysconf(_SC_PAGESIZE)) + headroom;
    const rlimit limit{most, most};
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

}  // namespace testing_support
