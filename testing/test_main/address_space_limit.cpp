#include "address_space_limit.h"

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

// GCC says which sanitizer it builds with by macros, clang by __has_feature.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define UNDER_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define UNDER_SANITIZER
#endif
#endif

namespace testing_support {

bool LimitAddressSpace(size_t headroom) {
#if defined(UNDER_SANITIZER)
    static_cast<void>(headroom);
    return false;
#else
    std::ifstream status("/proc/self/statm");
    size_t pages = 0;
    status >> pages;
    const rlim_t most = pages * static_cast<size_t>(sysconf(_SC_PAGESIZE)) + headroom;
    const rlimit limit{most, most};
    return setrlimit(RLIMIT_AS, &limit) == 0;
#endif
}

}  // namespace testing_support
