/*
 * Translates the kernel's lp status byte into the one-byte answer of the parallel port information
 * query. Selection decides between selected and off line, then busy and paper empty are added, and
 * a fault counts as off line only when paper is present.
 */
#include "ports/parallel_line_status.h"

namespace platform::ports {
namespace {

// The kernel's lp status lines.
constexpr uint8_t kLineNotBusy = 0x80;
constexpr uint8_t kLinePaperOut = 0x20;
constexpr uint8_t kLineSelected = 0x10;
constexpr uint8_t kLineNoFault = 0x08;

// The system's parallel port information bits.
constexpr uint8_t kSelected = 0x80;
constexpr uint8_t kBusy = 0x40;
constexpr uint8_t kOffLine = 0x08;
constexpr uint8_t kPaperEmpty = 0x04;

}  // namespace

uint8_t ParallelInformation(uint8_t lineStatus) {
    uint8_t information = (lineStatus & kLineSelected) ? kSelected : kOffLine;
    if (!(lineStatus & kLineNotBusy)) {
        information |= kBusy;
    }
    if (lineStatus & kLinePaperOut) {
        information |= kPaperEmpty;
    } else if (!(lineStatus & kLineNoFault)) {
        information |= kOffLine;
    }
    return information;
}

}  // namespace platform::ports
