#include "overcoat_picture.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "tarvo_job.h"

namespace job_stream {
namespace {

constexpr std::array<uint8_t, 3> kCard{255, 255, 255};
constexpr std::array<uint8_t, 3> kOvercoat{170, 210, 255};
constexpr std::array<uint8_t, 3> kHoleEdge{220, 0, 0};
constexpr int kDefaultWidth = 1016;
constexpr int kDefaultHeight = 642;

std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

struct Rect {
    int left, top, right, bottom;  // inclusive
};

// Every rectangle the command names: its word with the first value, then three more fields.
std::vector<Rect> Rects(const CardJobSide& side, std::string_view word) {
    std::vector<Rect> rects;
    const auto& fields = side.commands;
    for (size_t i = 0; i + 3 < fields.size(); ++i) {
        if (!fields[i].starts_with(word)) {
            continue;
        }
        const auto left = Number(std::string_view(fields[i]).substr(word.size()));
        const auto top = Number(fields[i + 1]);
        const auto right = Number(fields[i + 2]);
        const auto bottom = Number(fields[i + 3]);
        if (left && top && right && bottom) {
            rects.push_back({*left, *top, *right, *bottom});
        }
    }
    return rects;
}

class Canvas {
public:
    Canvas(int width, int height) : picture_{width, height, 3, {}} {
        picture_.bytes.resize(size_t(width) * size_t(height) * 3);
        Fill({0, 0, width - 1, height - 1}, kCard);
    }

    void Fill(const Rect& rect, const std::array<uint8_t, 3>& colour) {
        for (int y = std::max(rect.top, 0); y <= std::min(rect.bottom, picture_.height - 1); ++y) {
            for (int x = std::max(rect.left, 0); x <= std::min(rect.right, picture_.width - 1);
                 ++x) {
                std::copy(colour.begin(), colour.end(),
                          picture_.bytes.begin() + (size_t(y) * picture_.width + x) * 3);
            }
        }
    }

    void Hole(const Rect& rect) {
        Fill(rect, kHoleEdge);
        Fill({rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2}, kCard);
    }

    Picture Take() { return std::move(picture_); }

private:
    Picture picture_;
};

int Size(const CardJobSide& side, std::string_view word, int fallback) {
    const auto value = side.Value(word);
    const auto number = value ? Number(*value) : std::nullopt;
    return number && *number > 0 && *number <= 4096 ? *number : fallback;
}

}  // namespace

Picture OvercoatPicture(const CardJobSide& side) {
    Canvas canvas(Size(side, "WID", kDefaultWidth), Size(side, "HGT", kDefaultHeight));
    if (side.Value("OVR") == "ON") {
        for (const Rect& area : Rects(side, "PCT")) {
            canvas.Fill(area, kOvercoat);
        }
        for (const Rect& hole : Rects(side, "NCT")) {
            canvas.Hole(hole);
        }
    }
    return canvas.Take();
}

Picture TarvoOvercoatPicture() {
    Canvas canvas(kTarvoPanelDots, kTarvoPanelLines);
    canvas.Fill({0, 0, kTarvoPanelDots - 1, kTarvoPanelLines - 1}, kOvercoat);
    return canvas.Take();
}

}  // namespace job_stream
