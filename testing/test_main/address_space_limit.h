// A limit on the memory a test process may take, so that allocations beyond it fail.
#pragma once

#include <cstddef>

namespace testing_support {

// Lets the process map at most `headroom` bytes more than it has mapped now. False, and no
// limit, under a sanitizer: it reserves more address space than any limit allows.
bool LimitAddressSpace(size_t headroom);

}  // namespace testing_support
