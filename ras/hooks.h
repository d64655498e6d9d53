// The driver's hooks that the engine receives in the DRVFN table.
#pragma once

#include <winddi.h>

#include "pdev.h"

DHPDEV APIENTRY DrvEnablePDEV(DEVMODEW* devmode, LPWSTR logAddress, ULONG patternCount,
                              HSURF* patterns, ULONG gdiInfoSize, ULONG* gdiInfo, ULONG devInfoSize,
                              DEVINFO* devInfo, HDEV device, LPWSTR deviceName, HANDLE printer);
BOOL APIENTRY DrvResetPDEV(DHPDEV old, DHPDEV replacement);
VOID APIENTRY DrvCompletePDEV(DHPDEV handle, HDEV device);
VOID APIENTRY DrvDisablePDEV(DHPDEV handle);
HSURF APIENTRY DrvEnableSurface(DHPDEV handle);
VOID APIENTRY DrvDisableSurface(DHPDEV handle);

BOOL APIENTRY DrvBitBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip,
                        XLATEOBJ* xlate, RECTL* targetRect, POINTL* sourcePoint, POINTL* maskPoint,
                        BRUSHOBJ* brush, POINTL* brushOrigin, ROP4 rop4);
BOOL APIENTRY DrvStretchBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip,
                            XLATEOBJ* xlate, COLORADJUSTMENT* adjustment, POINTL* halftoneOrigin,
                            RECTL* targetRect, RECTL* sourceRect, POINTL* maskPoint, ULONG mode);
BOOL APIENTRY DrvCopyBits(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate,
                          RECTL* targetRect, POINTL* sourcePoint);
BOOL APIENTRY DrvTextOut(SURFOBJ* surface, STROBJ* string, FONTOBJ* font, CLIPOBJ* clip,
                         RECTL* extra, RECTL* opaqueRect, BRUSHOBJ* foreground,
                         BRUSHOBJ* opaqueBrush, POINTL* origin, MIX mix);
BOOL APIENTRY DrvStrokePath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform,
                            BRUSHOBJ* brush, POINTL* brushOrigin, LINEATTRS* line, MIX mix);
BOOL APIENTRY DrvFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, BRUSHOBJ* brush,
                          POINTL* brushOrigin, MIX mix, FLONG options);
BOOL APIENTRY DrvStrokeAndFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform,
                                   BRUSHOBJ* strokeBrush, LINEATTRS* line, BRUSHOBJ* fillBrush,
                                   POINTL* brushOrigin, MIX mix, FLONG options);
BOOL APIENTRY DrvPaint(SURFOBJ* surface, CLIPOBJ* clip, BRUSHOBJ* brush, POINTL* brushOrigin,
                       MIX mix);
BOOL APIENTRY DrvLineTo(SURFOBJ* surface, CLIPOBJ* clip, BRUSHOBJ* brush, LONG x1, LONG y1, LONG x2,
                        LONG y2, RECTL* bounds, MIX mix);

BOOL APIENTRY DrvStartDoc(SURFOBJ* surface, LPWSTR documentName, DWORD jobId);
BOOL APIENTRY DrvStartPage(SURFOBJ* surface);
BOOL APIENTRY DrvSendPage(SURFOBJ* surface);
BOOL APIENTRY DrvEndDoc(SURFOBJ* surface, FLONG flags);

ULONG APIENTRY DrvEscape(SURFOBJ* surface, ULONG escape, ULONG inputSize, PVOID input,
                         ULONG outputSize, PVOID output);
ULONG APIENTRY DrvDrawEscape(SURFOBJ* surface, ULONG escape, CLIPOBJ* clip, RECTL* rect,
                             ULONG inputSize, PVOID input);
ULONG APIENTRY DrvFontManagement(SURFOBJ* surface, FONTOBJ* font, ULONG mode, ULONG inputSize,
                                 PVOID input, ULONG outputSize, PVOID output);
ULONG APIENTRY DrvDitherColor(DHPDEV handle, ULONG mode, ULONG rgb, ULONG* result);
ULONG APIENTRY DrvGetGlyphMode(DHPDEV handle, FONTOBJ* font);
