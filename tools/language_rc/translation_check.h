// What a translation must keep of its English text, so that the programs that fill, append
// to or split the text work in every language.
#pragma once

#include <string>
#include <vector>

#include "text_table.h"

namespace language_rc {

// The printf-style conversions of a text in order ("%d", "%ws", "%%" ...).
std::vector<std::string> FormatSpecifiers(const std::string& text);

// The problems of one translated text against its English text: other format specifiers,
// another number of line breaks, another trailing separator (a text that ends in "- " or in a
// blank, where a program appends a code), or a keyboard accelerator lost or doubled. Empty when
// the translation keeps them all.
std::vector<std::string> CheckTranslatedText(const std::string& english,
                                             const std::string& translated);

// The problems of a whole translation: every English id but the module's gaps translated, no
// id that the English lacks, no gap translated, each text checked as above, and every English
// dialog caption translated. Each problem names the file and line.
std::vector<std::string> CheckTranslation(const TextTable& english, const TextTable& translation,
                                          const std::vector<int>& gaps);

}  // namespace language_rc
