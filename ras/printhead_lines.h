// One image line packed into the bit layout of the printhead: a 672-dot head (family 1 and
// the family-2 model 5) or a 768-dot interleaved head (the other families), one bit plane per
// bit of a 6-bit colour value, or one plane for K. Where the image starts on the head follows
// the printer's printhead position.
#pragma once

#include <span>

#include "pdev.h"

constexpr DWORD kHead672PlaneBytes = 84;
constexpr DWORD kHead768PlaneBytes = 96;
constexpr DWORD kColourPlanes = 6;

// "PrintheadPosition" of the PDEV's printer; 50 when it is missing or not four bytes long.
LONG QueryPrintheadPosition(const PDEV& pdev);
// The head's offset (the position less the settings' image shift, held between the form's
// floor and base), printable dots and bit order.
PrintheadGeometry PrintheadGeometryOf(const PDEV& pdev);

// Bytes of one plane of the PDEV's head.
DWORD PlaneBytesOf(const PDEV& pdev);
bool UsesHead672(const PDEV& pdev);

// `line` holds one 6-bit value per dot (planes 6) or one bit per dot, most significant first
// (planes 1); `out` receives the planes. Image dot i goes to head position offset + 1 + i on
// the 672-dot head and offset + i on the 768-dot head; dots past position 671 are dropped.
void PackLine672(std::span<const BYTE> line, DWORD planes, const PrintheadGeometry& head,
                 std::span<BYTE> out);
void PackLine768(std::span<const BYTE> line, DWORD planes, const PrintheadGeometry& head,
                 std::span<BYTE> out);
// The packer of the PDEV's head, at the side's geometry; `out` must hold `planes` planes.
void PackPrintheadLine(const PDEV& pdev, std::span<const BYTE> line, DWORD planes,
                       std::span<BYTE> out);
