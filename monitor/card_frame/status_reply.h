// The full status reply of a card printer: a lead byte, the tag "STA$$", then up to 40 fields,
// each ended by ",", ":" or ETX, read into a BaltremStatusRecord. A per-field hook lets the
// monitor publish values as their fields arrive.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "baltrem_status_record.h"

namespace card_frame {

// Called after each field has been stored, in the order of the fields, with the field's
// number (from 0) and text. It may change the record (later fields then overwrite theirs).
using StatusFieldHook =
    std::function<void(unsigned field, std::string_view text, BaltremStatusRecord& record)>;

// TRUE and the value (modulo 2^32) when the text is one or more decimal digits; otherwise
// FALSE and the value unchanged.
bool ParseDecimal(std::string_view text, uint32_t& value);

// TRUE when bytes 1 to 5 of the reply are "STA$$".
bool IsStatusReply(std::string_view reply);

// Fills the record from the fields (the reply after its tag), read up to the first zero byte
// or the end of the text; a text after the last separator is not a field. Fields that do not
// arrive leave their slots as they were.
void ParseStatusReply(std::string_view fields, BaltremStatusRecord& record,
                      const StatusFieldHook& hook = {});

// A reply of any kind: a "STA$$" reply is parsed; any other clears the record's Present.
// TRUE for a "STA$$" reply.
bool ReadStatusReply(std::string_view reply, BaltremStatusRecord& record,
                     const StatusFieldHook& hook = {});

}  // namespace card_frame
