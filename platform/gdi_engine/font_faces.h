// The font files behind face names: every face is drawn with the DejaVu family closest to it
// (Debian's fonts-dejavu-core), in the weight and slant asked for; the faces linked to it draw
// the scripts DejaVu lacks.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

namespace platform::gdi {

// Sans for "Arial", "Helvetica", "Verdana", "Tahoma", "MS Sans Serif" and the like; Serif for
// "Times New Roman", "Georgia" and the like; Sans Mono for "Courier New", "Consolas" and the
// like. An unknown face goes by its pitch and family: fixed pitch or FF_MODERN gives Sans
// Mono, FF_ROMAN Serif, anything else Sans. Weights from FW_SEMIBOLD on are bold.
std::string FontFileFor(const LOGFONTW& request);

struct FaceFile {
    std::string path;
    long index;  // the face within a collection
};

// The faces linked to every face, as the system links fonts, in the order they are tried for a
// character the face lacks: Noto Sans CJK (Debian's fonts-noto-cjk; its Korean, Simplified or
// Traditional Chinese face when the system's language is one of those, else its Japanese face)
// and Noto Sans Arabic (fonts-noto-core), in the weight asked for. Chosen once per process.
const std::vector<FaceFile>& LinkedFaceFiles(bool bold);

// Characters that the linked faces draw before the named face: the Arabic letters, so that a
// word keeps one face and its joining forms.
bool PrefersLinkedFace(char32_t character);

}  // namespace platform::gdi
