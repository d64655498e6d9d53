// The language module of the user's language: chosen, loaded from the driver directory and
// kept process-wide. Each library that compiles this file keeps its own module.
#pragma once

#include "driver_devmode.h"

// The user-interface library also sets the DEVMODE's usUnits and the offset of the
// navigation captions; the graphics library only loads the module.
enum class LanguageDllUser { UserInterface, Graphics };

// The user-interface language: the non-zero DWORD "LANGID" under
// HKCU "SOFTWARE\Corvanta Ltd.\Lang", else the thread's locale; the low 16 bits.
LANGID ReadLangId();

// Frees the loaded module, then loads "cvam" + the language's code + ".dll" from the driver
// directory, or the "eng" module when that does not load. The module is kept process-wide and
// written to `priv.languageDll`. TRUE when a module is loaded.
BOOL LoadLanguageDll(PrivateDevmode& priv, LanguageDllUser user);

// A reference of the caller's own to the module of the current language, or to the "eng"
// module when that one does not load; the caller frees it. Null when neither loads.
HMODULE OpenLanguageModule();

// Frees the module this library loaded (never one named by a DEVMODE) and clears
// `priv.languageDll`. TRUE also when none was loaded.
BOOL FreeLanguageDll(PrivateDevmode& priv);

// Loads the module of the current language afresh (LoadLanguageDll frees the loaded one).
inline BOOL ReloadLanguageDll(PrivateDevmode& priv, LanguageDllUser user) {
    return LoadLanguageDll(priv, user);
}

// The loaded language module; null when none is loaded.
HMODULE LoadedLanguageDll();

// The x offset in pixels of the captions on the tabbed pages' navigation buttons, chosen by
// the user-interface library's last load for its language (100 by default).
SHORT NavCaptionOffset();
