// The driver's version as the printer is told it.
#pragma once

constexpr char kDriverVersionText[] = "2.0.25.0";
