// What a parallel port's status lines mean, answered as the system's parallel port driver
// answers its information query (PAR_QUERY_INFORMATION): 0x80 a ready printer, 0xC0 a busy one.
//
//  | lines from LPGETSTATUS                   | answer bit                     |
//  |------------------------------------------|--------------------------------|
//  | 0x10 selected set                        | 0x80 selected                  |
//  | 0x10 selected clear                      | 0x08 off line                  |
//  | 0x80 not-busy clear (the printer busy)   | 0x40 busy                      |
//  | 0x20 paper out set                       | 0x04 paper empty               |
//  | 0x08 no-fault clear, paper not out       | 0x08 off line (a printer fault)|
//
// Acknowledge (0x40) is a pulse of each byte taken and tells nothing of the state.
#pragma once

#include <cstdint>

namespace platform::ports {

uint8_t ParallelInformation(uint8_t lineStatus);

}  // namespace platform::ports
