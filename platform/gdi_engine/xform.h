// Transforms (XFORMOBJ) from world to device space, as the stroking calls receive them for
// geometric lines: they shape the pen (width, dashes), not the path, which is already in
// device coordinates.
//
// For the application side: Xform xform(matrix); hand &xform to EngStrokePath.
#pragma once

#include <winddi.h>

namespace platform::gdi {

class Xform : public XFORMOBJ {
public:
    explicit Xform(const XFORML& matrix) : XFORMOBJ{}, matrix_(matrix) {}

    const XFORML& Matrix() const { return matrix_; }

private:
    XFORML matrix_;
};

// The matrix of a transform; the identity for none.
XFORML MatrixOf(const XFORMOBJ* xform);
// How far the linear part stretches a length at most (the root of its squared entries' sum,
// which is at least its largest singular value).
double StretchOf(const XFORML& m);

}  // namespace platform::gdi
