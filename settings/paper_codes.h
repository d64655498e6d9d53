// The card paper codes and sizes (tenths of a millimetre) of the driver.
#pragma once

#include <windows.h>

constexpr SHORT kPaperCustom = 256;
constexpr SHORT kPaperEdgeToEdge = 257;
constexpr SHORT kPaperCr80WhiteBorder = 258;
constexpr SHORT kPaperCr79 = 260;
constexpr SHORT kPaperCr80 = 261;
constexpr SHORT kPaperExtendedStandard = 266;
constexpr SHORT kPaperExtendedDuplex = 267;
constexpr SHORT kPaperLastCardCode = 273;

constexpr SHORT kTarvoCardWidth = 562;
constexpr SHORT kTarvoCardLength = 877;
constexpr SHORT kCr80FormWidth = 540;
constexpr SHORT kCr80FormLength = 856;
