#include "translation_check.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "text_table.h"

namespace {

using language_rc::CheckTranslatedText;

TEST(TranslationCheck, FindsFormatSpecifiersInOrder) {
    EXPECT_EQ(language_rc::FormatSpecifiers("%d%% of %ws, %5.2f %-3s %I64u"),
              (std::vector<std::string>{"%d", "%%", "%ws", "%5.2f", "%-3s", "%I64u"}));
}

TEST(TranslationCheck, JudgesEachTranslatedText) {
    const struct {
        const char* english;
        const char* translated;
        const char* problem;  // empty: accepted
    } cases[] = {
        {"LID OPEN\nPlease close to continue.\nCode - ",
         "DECKEL OFFEN\nBitte schlie\xC3\x9F"
         "en.\nCode - ",
         ""},
        {"%d%%", "%d %%", ""},
        {"&Help", "&Hilfe", ""},
        {"Save && close",
         "Speichern && schlie\xC3\x9F"
         "en",
         ""},
        {"Copies: %d", "Kopien: %u", "format specifiers differ"},
        {"%s of %d", "%d von %s", "format specifiers differ"},
        {"%d%%", "%d Prozent", "format specifiers differ"},
        {"A\nB\nC", "A\nB C", "line-break count differs"},
        {"GENERAL ERROR\nquoting code ", "ERREUR\ncode", "trailing separator differs"},
        {"ERROR\nCode - ", "FEHLER\nCode ", "trailing separator differs"},
        {"Printer: ", "Drucker:", "trailing separator differs"},
        {"&OK", "OK", "keyboard accelerator count differs"},
        {"&Save", "&Spei&chern", "keyboard accelerator count differs"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> problems = CheckTranslatedText(c.english, c.translated);
        if (*c.problem == '\0') {
            EXPECT_TRUE(problems.empty()) << c.translated << ": " << problems.front();
        } else {
            ASSERT_EQ(problems.size(), 1u) << c.translated;
            EXPECT_TRUE(problems.front().starts_with(c.problem)) << problems.front();
        }
    }
}

TEST(TranslationCheck, AWholeTranslationHoldsEveryEnglishIdButItsGaps) {
    const auto english = language_rc::ParseTextTable(
        "1 fixed \"&OK\"\n4000 fixed \"ENG\"\n64031 fixed \"NOT USED.\\nCode - \"\n"
        "dialog 21110 fixed \"Printhead Power\"\n",
        "eng.txt", true);
    const auto good = language_rc::ParseTextTable(
        "1 \"&OK\"\n4000 \"DEU\"\ndialog 21110 \"Druckkopfleistung\"\n", "deu.txt", false);
    EXPECT_TRUE(language_rc::CheckTranslation(english, good, {64031}).empty());

    const auto bad = language_rc::ParseTextTable(
        "4000 \"DEU\"\n64031 \"NICHT\\nCode\"\n5 \"Extra\"\n", "deu.txt", false);
    const std::vector<std::string> expected = {
        "deu.txt: id 1 is not translated",
        "deu.txt: gap 777 is not an English id",
        "deu.txt:3: id 5 has no English text",
        "deu.txt:2: id 64031 is one of this module's gaps",
        "deu.txt:2: id 64031: trailing separator differs from the English",
        "deu.txt: the caption of dialog 21110 is not translated",
    };
    EXPECT_EQ(language_rc::CheckTranslation(english, bad, {64031, 777}), expected);
}

}  // namespace
