// The five magnetic track slots of a PDEV: slots 1 to 3 collect the data of tracks 1 to 3,
// slots 0 and 4 free header text for the front and the back. Each slot's text is the slot's
// digit, "," and the characters taken, with the track's sentinels once it is finished.
#pragma once

#include "pdev.h"

constexpr CHAR kMagEndSentinel = '?';
// JIS2 tracks open and close with this character.
constexpr CHAR kJis2Sentinel = 127;

// Clears and configures the five slots from the settings and resets the text reader.
void SetupMagTracks(PDEV& pdev);

bool SlotHoldsData(const MagTrackSlot& slot);
// Whether any of the tracks 1 to 3 holds data.
bool TracksHoldData(const PDEV& pdev);

BOOL IsMagCharAllowed(const MagTrackSlot& slot, WCHAR c);
CHAR MagStartSentinel(const PDEV& pdev, const MagTrackSlot& slot);
CHAR MagEndSentinel(const PDEV& pdev, const MagTrackSlot& slot);

// Starts a string in the slot: its text becomes the digit and ",".
void StartMagString(PDEV& pdev, int slotIndex);
// Takes one character of the application's text into the slot when it may go there; TRUE
// when the string ends with it (its end sentinel, or the slot is full).
BOOL TakeMagChar(PDEV& pdev, MagTrackSlot& slot, WCHAR c);
// Cuts a trailing blank, takes Tarvo options out of the text, adds missing sentinels, marks
// the slot finished and resets the text reader.
void FinishMagTrack(PDEV& pdev, int slotIndex);

// The index of the first data character in the slot's text: after the first "," that is not
// followed by an option word; 0 when there is none or it is the end of the text.
size_t FindTrackDataStart(const MagTrackSlot& slot);
