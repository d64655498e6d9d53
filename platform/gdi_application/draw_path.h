// Drawing figures with the DC's pen and brush: as paths handed to the driver's path hooks or
// the engine, and lines to DrvLineTo where it applies.
#pragma once

#include <functional>

#include "gdi_application/device_context.h"

namespace platform::gdi {

enum class PathPaint { Stroke, Fill, StrokeAndFill };

// Strokes and/or fills a path in device coordinates: DrvStrokePath, DrvFillPath or
// DrvStrokeAndFillPath when the surface hooks them, else the engine. A PS_NULL pen or a
// hollow brush leaves its part out.
BOOL DrawPath(DeviceContext& dc, const WidePath& path, PathPaint paint);
// Adds a figure to the DC's open path (between BeginPath and EndPath), or draws it at once.
BOOL DrawFigure(DeviceContext& dc, PathPaint paint, const std::function<void(WidePath&)>& figure);
// A line between two device points with the DC's pen: DrvLineTo for a cosmetic solid pen
// when the surface hooks it (a path when the driver declines), else a path.
BOOL DrawLine(DeviceContext& dc, DevicePoint from, DevicePoint to);

}  // namespace platform::gdi
