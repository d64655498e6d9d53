// The data of one raw send to the printer, by kind.
#pragma once

#include <optional>
#include <vector>

#include <windows.h>

enum class RawSendKind {
    // A card-family command: 64 x 0x05, 0x01, "REQ,", the command text, ",", 0x1C, 0x03.
    Command = 1,
    // A file as it is.
    File = 2,
    // A Tarvo packet header alone: clean (choice 1), test print (choice 2) or reset (others).
    TarvoCommand = 4,
    // A Tarvo packet header with command 8 and the watermark slot, then the payload of a
    // watermark image file.
    Watermark = 5,
};

// The bytes to send. `data` and `length` are the command text and its length for a command;
// `length` is the choice for a Tarvo command and the slot for a watermark; `fileName` names the
// file of a file or watermark send. Nothing, with the last error, when the file cannot be read,
// the watermark image carries no payload, or the kind is unknown.
std::optional<std::vector<BYTE>> BuildRawSendData(RawSendKind kind, const WCHAR* fileName,
                                                  const BYTE* data, DWORD length);
