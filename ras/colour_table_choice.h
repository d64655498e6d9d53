// Which printers colour-match, which outside table file a document loads, and the document's
// table: loaded at its start, released at its end, never changed while it renders.
#pragma once

#include "pdev.h"

constexpr DWORD kAlternativeFilm = 4;

// The card printers that colour-match: family-3 models 10, 17, 20-22, 24-31, 34, 35, 37-44,
// 46, 47, 49-53, 55 and 56.
bool IsColourMatchedCardModel(const PrivateDevmode& priv);
// The E list among them, which has tables of its own.
bool IsEListModel(const PrivateDevmode& priv);
// The printers that load an outside table at the start of a document: those above and the
// reverse-transfer family.
bool NeedsColourTable(const PrivateDevmode& priv);

// "ES_FilmManufacturer" of the PDEV's printer for family 3; 0 for other families.
DWORD ReadFilmManufacturer(const PDEV& pdev);
// The table file's name for the printer and film.
const WCHAR* ColourTableFileName(const PrivateDevmode& priv, DWORD film);

// Reads the film into the document and loads its table from the driver directory; true at once
// when the document has one. False (with a debug line saying why) when the file is missing or
// damaged.
bool LoadColourTable(PDEV& pdev);
// Ends the document's hold on its table; the next document loads its own.
void ReleaseColourTable(PDEV& pdev);
