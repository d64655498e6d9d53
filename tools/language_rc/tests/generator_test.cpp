#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "temp_root.h"

namespace {

namespace fs = std::filesystem;

class Generator : public ::testing::Test {
protected:
    void SetUp() override {
        Write("eng.txt",
              "1 fixed \"&OK\"\n4000 fixed \"ENG\"\n"
              "62051 fixed \"LID OPEN\\nPlease close to continue.\\nCode - \"\n");
    }

    fs::path Write(const std::string& name, const std::string& content) {
        const fs::path path = testing_support::TestRoot() / name;
        std::ofstream(path) << content;
        return path;
    }

    int Run(const std::string& translation) {
        const fs::path root = testing_support::TestRoot();
        const std::string command =
            std::string(LANGUAGE_RC) + " --english " + (root / "eng.txt").string() +
            " --translation " + Write("deu.txt", translation).string() + " --gaps 62051" +
            " --output " + output_.string() + " 2>" + (root / "errors.txt").string();
        return std::system(command.c_str());
    }

    std::string Errors() {
        std::ostringstream text;
        text << std::ifstream(testing_support::TestRoot() / "errors.txt").rdbuf();
        return text.str();
    }

    const fs::path output_ = testing_support::TestRoot() / "cvamdeu.rc";
};

TEST_F(Generator, WritesTheScriptOfAGoodTranslationWithoutItsGaps) {
    ASSERT_EQ(Run("1 \"&OK\"\n4000 \"DEU\"\n"), 0) << Errors();
    std::ostringstream script;
    script << std::ifstream(output_).rdbuf();
    EXPECT_NE(script.str().find("    4000, \"DEU\""), std::string::npos);
    EXPECT_EQ(script.str().find("62051"), std::string::npos);
}

TEST_F(Generator, RefusesABrokenTranslationAndWritesNothing) {
    EXPECT_NE(Run("1 \"OK\"\n4000 \"DEU\"\n"), 0);
    EXPECT_NE(Errors().find("deu.txt:1: id 1: keyboard accelerator count differs"),
              std::string::npos)
        << Errors();
    EXPECT_FALSE(fs::exists(output_));
}

}  // namespace
