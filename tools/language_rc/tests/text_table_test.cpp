#include "text_table.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "resource_script.h"

namespace {

using language_rc::ParseTextTable;

TEST(TextTable, ReadsIdsCaptionsStatusAndEscapes) {
    const auto table = ParseTextTable(
        "# comment\n"
        "\n"
        "62051 fixed \"LID OPEN\\nCode - \"\n"
        "10020 drafted \"Say \\\"rotate\\\" \\\\ 180\xC2\xB0\"\r\n"
        "dialog 21110 fixed \"Printhead Power\"\n",
        "eng.txt", true);
    ASSERT_EQ(table.strings.size(), 2u);
    EXPECT_EQ(table.strings.at(62051).value, "LID OPEN\nCode - ");
    EXPECT_TRUE(table.strings.at(62051).fixed);
    EXPECT_EQ(table.strings.at(10020).value, "Say \"rotate\" \\ 180\xC2\xB0");
    EXPECT_FALSE(table.strings.at(10020).fixed);
    EXPECT_EQ(table.strings.at(10020).line, 4);
    EXPECT_EQ(table.captions.at(21110).value, "Printhead Power");
}

TEST(TextTable, RefusesMalformedLinesNamingFileAndLine) {
    const struct {
        const char* source;
        bool english;
        const char* message;
    } cases[] = {
        {"1 \"&OK\"\n", true, "eng.txt:1: expected \"fixed\" or \"drafted\""},
        {"1 fixed \"&OK\"\n", false, "eng.txt:1: a translation carries no"},
        {"\n1 \"&OK\"\n1 \"OK\"\n", false, "eng.txt:3: id 1 appears twice"},
        {"x1 \"&OK\"\n", false, "eng.txt:1: expected a numeric id"},
        {"70000 \"&OK\"\n", false, "eng.txt:1: id 70000 is outside"},
        {"1 \"&OK\n", false, "eng.txt:1: the text has no closing quote"},
        {"1 \"a\\qb\"\n", false, "eng.txt:1: unknown escape \\q"},
        {"1 \"a\" b\n", false, "eng.txt:1: unexpected characters"},
        {"1 OK\n", false, "eng.txt:1: expected a quoted text"},
    };
    for (const auto& c : cases) {
        try {
            ParseTextTable(c.source, "eng.txt", c.english);
            ADD_FAILURE() << c.source;
        } catch (const std::runtime_error& error) {
            EXPECT_TRUE(std::string(error.what()).starts_with(c.message))
                << c.source << " gave " << error.what();
        }
    }
}

TEST(ResourceScript, LiteralsEscapeWhatTheScriptSyntaxReserves) {
    EXPECT_EQ(language_rc::ScriptLiteral("a \"b\"\\\n\tc"), "\"a \"\"b\"\"\\\\\\n\\tc\"");
    const std::string script = language_rc::VersionAndStrings({{4000, "DEU"}, {1, "&OK"}});
    EXPECT_NE(script.find("FILEVERSION 2, 0, 25, 0"), std::string::npos);
    EXPECT_LT(script.find("    1, \"&OK\""), script.find("    4000, \"DEU\""));
}

}  // namespace
