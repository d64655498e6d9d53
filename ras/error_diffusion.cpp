#include "error_diffusion.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr BYTE kHigh = 255;

// The edge thresholds: a linear congruential sequence from 0 that wraps in 32 bits, read as a
// signed value, shifted arithmetically and reduced keeping its sign: -65 to 191.
class EdgeThresholds {
public:
    LONG Next() {
        state_ = state_ * 1103515245u + 12345u;
        const auto value = static_cast<int32_t>(state_);
        return (value >> 12) % 129 + 63;
    }

private:
    uint32_t state_ = 0;
};

// An edge pixel is high when its threshold lies below the carry. Thresholds reach below 0, which
// would set some pixels of 0, so 0 and 255 keep their value (the sequence still advances for
// them): a blank plane stays blank along its edges.
bool EdgeDot(BYTE value, LONG threshold, LONG carry) {
    if (value == 0 || value == kHigh) {
        return value == kHigh;
    }
    return threshold < carry;
}

// The error a decided edge pixel of value v passes on to the row below.
LONG EdgeError(BYTE value, bool high) {
    return (127 - value) / 2 + value - (high ? kHigh : 0);
}

class Diffusion {
public:
    explicit Diffusion(const Plane& grey)
        : grey_(grey), out_(static_cast<size_t>(grey.width) * grey.height) {}

    void Run() {
        const std::vector<bool> left = DecideLine(grey_.height, [&](LONG i) { return At(i, 0); });
        const std::vector<bool> right =
            DecideLine(grey_.height, [&](LONG i) { return At(i, grey_.width - 1); });
        const std::vector<bool> top = DecideLine(grey_.width, [&](LONG i) { return At(0, i); });
        std::vector<LONG> above(static_cast<size_t>(grey_.width));
        for (LONG x = 0; x < grey_.width; ++x) {
            above[x] = EdgeError(grey_.Row(0)[x], top[x]);
        }
        std::vector<LONG> current(above.size());
        for (LONG y = 1; y < grey_.height; ++y) {
            DiffuseRow(y, left[y], right[y], above, current);
            above.swap(current);
        }
        for (LONG y = 0; y < grey_.height; ++y) {
            std::copy_n(out_.begin() + static_cast<ptrdiff_t>(y) * grey_.width, grey_.width,
                        grey_.Row(y));
        }
    }

private:
    struct Pixel {
        BYTE value;
        BYTE& out;
    };

    Pixel At(LONG row, LONG column) {
        return {grey_.Row(row)[column], out_[static_cast<size_t>(row) * grey_.width + column]};
    }

    // One edge, with a carry of its own and the shared thresholds.
    template <typename PixelAt>
    std::vector<bool> DecideLine(LONG length, PixelAt&& pixelAt) {
        std::vector<bool> high(static_cast<size_t>(length));
        LONG carry = 0;
        for (LONG i = 0; i < length; ++i) {
            Pixel pixel = pixelAt(i);
            carry += pixel.value;
            high[i] = EdgeDot(pixel.value, thresholds_.Next(), carry);
            pixel.out = high[i] ? kHigh : 0;
            carry -= high[i] ? kHigh : 0;
        }
        return high;
    }

    void DiffuseRow(LONG y, bool leftHigh, bool rightHigh, const std::vector<LONG>& above,
                    std::vector<LONG>& current) {
        const BYTE* values = grey_.Row(y);
        const LONG last = grey_.width - 1;
        current[0] = EdgeError(values[0], leftHigh);
        for (LONG x = 1; x < last; ++x) {
            LONG n = (3 * above[x + 1] + 7 * current[x - 1] + 5 * above[x] + above[x - 1]) / 16 +
                     values[x];
            const bool high = n >= 128;
            At(y, x).out = high ? kHigh : 0;
            current[x] = high ? n - kHigh : n;
        }
        current[last] = EdgeError(values[last], rightHigh);
    }

    Plane grey_;
    std::vector<BYTE> out_;
    EdgeThresholds thresholds_;
};

}  // namespace

void ErrorDiffuse(const Plane& grey) {
    if (grey.width > 0 && grey.height > 0) {
        Diffusion(grey).Run();
    }
}
