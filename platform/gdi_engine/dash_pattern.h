// Style arrays of lines alternate dashes and gaps and repeat without end, so an odd number of
// lengths swaps dashes and gaps on every repetition: written out twice it becomes a pattern of
// whole dash-and-gap pairs.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace platform::gdi {

template <typename Length>
void PairUp(std::vector<Length>& lengths) {
    const size_t count = lengths.size();
    if (count % 2 == 0)
        return;
    lengths.resize(2 * count);
    std::copy_n(lengths.begin(), count, lengths.begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace platform::gdi
