#include "gdi_engine/path_raster.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

#include <cairo.h>

#include "gdi_engine/dash_pattern.h"
#include "gdi_engine/rect_math.h"
#include "gdi_engine/wide_path.h"
#include "gdi_engine/xform.h"

namespace platform::gdi {
namespace {

struct CairoDeleter {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};

class MaskCanvas {
public:
    explicit MaskCanvas(CoverageMask& mask)
        : mask_(mask),
          surface_(cairo_image_surface_create_for_data(
              mask.values.data(), CAIRO_FORMAT_A8, mask.bounds.right - mask.bounds.left,
              mask.bounds.bottom - mask.bounds.top, mask.stride)),
          context_(cairo_create(surface_.get())) {
        cairo_set_antialias(context_.get(), CAIRO_ANTIALIAS_NONE);
        // Shapes only ever set pixels to full coverage, which SOURCE writes without blending.
        cairo_set_operator(context_.get(), CAIRO_OPERATOR_SOURCE);
    }
    ~MaskCanvas() { cairo_surface_flush(surface_.get()); }

    cairo_t* Context() { return context_.get(); }

    // Device coordinates shifted so that a pixel's centre sits where cairo samples.
    void AddPath(const Path& path) {
        cairo_t* cr = context_.get();
        for (const Path::Record& record : path.Records()) {
            size_t i = 0;
            if (record.flags & PD_BEGINSUBPATH)
                MoveTo(record.points[i++]);
            if (record.flags & PD_BEZIERS) {
                for (; i + 2 < record.points.size(); i += 3) {
                    const auto [x1, y1] = Place(record.points[i]);
                    const auto [x2, y2] = Place(record.points[i + 1]);
                    const auto [x3, y3] = Place(record.points[i + 2]);
                    cairo_curve_to(cr, x1, y1, x2, y2, x3, y3);
                }
            } else {
                for (; i < record.points.size(); ++i)
                    LineTo(record.points[i]);
            }
            if (record.flags & PD_CLOSEFIGURE)
                cairo_close_path(cr);
        }
    }

private:
    std::pair<double, double> Place(POINTFIX point) const {
        return {point.x / 16.0 + 0.5 - mask_.bounds.left, point.y / 16.0 + 0.5 - mask_.bounds.top};
    }
    void MoveTo(POINTFIX point) {
        const auto [x, y] = Place(point);
        cairo_move_to(context_.get(), x, y);
    }
    void LineTo(POINTFIX point) {
        const auto [x, y] = Place(point);
        cairo_line_to(context_.get(), x, y);
    }

    CoverageMask& mask_;
    std::unique_ptr<cairo_surface_t, CairoDeleter> surface_;
    std::unique_ptr<cairo_t, CairoDeleter> context_;
};

cairo_line_join_t JoinOf(ULONG join) {
    switch (join) {
        case JOIN_BEVEL:
            return CAIRO_LINE_JOIN_BEVEL;
        case JOIN_MITER:
            return CAIRO_LINE_JOIN_MITER;
        default:
            return CAIRO_LINE_JOIN_ROUND;
    }
}

cairo_line_cap_t CapOf(ULONG cap) {
    switch (cap) {
        case ENDCAP_SQUARE:
            return CAIRO_LINE_CAP_SQUARE;
        case ENDCAP_BUTT:
            return CAIRO_LINE_CAP_BUTT;
        default:
            return CAIRO_LINE_CAP_ROUND;
    }
}

// cairo's dashes start with a dash: a pattern that starts with a gap (LA_STARTGAP) is turned
// by one length and entered at its last length, the first gap.
bool SetDashes(cairo_t* cr, const LINEATTRS& line) {
    if (!line.cstyle || !line.pstyle)
        return true;
    std::vector<double> dashes;
    for (ULONG i = 0; i < line.cstyle; ++i) {
        dashes.push_back(line.pstyle[i].e);
        if (dashes.back() < 0)
            return false;
    }
    PairUp(dashes);
    const double total = std::accumulate(dashes.begin(), dashes.end(), 0.0);
    if (total <= 0)
        return false;
    double offset = line.elStyleState.e;
    if (line.fl & LA_STARTGAP) {
        offset += total - dashes.front();
        std::rotate(dashes.begin(), dashes.begin() + 1, dashes.end());
    }
    cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), offset);
    return true;
}

// A line whose narrowest device half-width reaches 3 << 20 pixels covers every pixel of the mask
// already (a path kept for cairo lies within kPathReach of the mask, which is at most 65536
// pixels wide); the narrowest device width is at least width * |det| / StretchOf. Wider lines
// would leave cairo's 24.8 fixed point.
double WidestLine(const XFORML& m) {
    constexpr double kCovering = 2.0 * (3 << 20);
    return kCovering * StretchOf(m) / std::abs(m.eM11 * m.eM22 - m.eM12 * m.eM21);
}

// Cairo holds coordinates in 24.8 fixed point: a path reaching further than kPathReach pixels
// beyond the mask is clipped there first.
const Path& ForCairo(const Path& path, const CoverageMask& mask, bool filling,
                     std::optional<Path>& clipped) {
    if (Contains(PathKeep(mask.bounds), path.PixelReach(0)))
        return path;
    clipped = EnginePath(WidePathOf(path), mask.bounds, filling);
    return *clipped;
}

}  // namespace

void CoverFilledPath(CoverageMask& mask, const Path& path, bool winding) {
    if (mask.values.empty())
        return;
    MaskCanvas canvas(mask);
    cairo_t* cr = canvas.Context();
    std::optional<Path> clipped;
    canvas.AddPath(ForCairo(path, mask, true, clipped));
    cairo_set_fill_rule(cr, winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
}

bool CoverStrokedPath(CoverageMask& mask, const Path& path, const LINEATTRS& line,
                      const XFORML& transform) {
    if (transform.eM11 * transform.eM22 - transform.eM12 * transform.eM21 == 0)
        return false;
    if (mask.values.empty())
        return true;
    MaskCanvas canvas(mask);
    cairo_t* cr = canvas.Context();
    std::optional<Path> clipped;
    canvas.AddPath(ForCairo(path, mask, false, clipped));
    cairo_matrix_t pen;
    cairo_matrix_init(&pen, transform.eM11, transform.eM12, transform.eM21, transform.eM22, 0, 0);
    cairo_set_matrix(cr, &pen);
    cairo_set_line_width(cr, std::min<double>(line.elWidth.e, WidestLine(transform)));
    cairo_set_line_join(cr, JoinOf(line.iJoin));
    cairo_set_line_cap(cr, CapOf(line.iEndCap));
    cairo_set_miter_limit(cr, std::max(1.0f, line.eMiterLimit));
    if (!SetDashes(cr, line))
        return false;
    cairo_stroke(cr);
    return cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

}  // namespace platform::gdi
