#include "text_table.h"

#include <sstream>
#include <stdexcept>

#include "source_file.h"

namespace language_rc {
namespace {

class LineReader {
public:
    LineReader(std::string line, std::string where) : line_(std::move(line)), where_(where) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error(where_ + ": " + what);
    }

    void SkipBlanks() {
        while (position_ < line_.size() && (line_[position_] == ' ' || line_[position_] == '\t'))
            ++position_;
    }

    std::string Word() {
        SkipBlanks();
        const size_t start = position_;
        while (position_ < line_.size() && line_[position_] != ' ' && line_[position_] != '\t' &&
               line_[position_] != '"')
            ++position_;
        return line_.substr(start, position_ - start);
    }

    int Id() {
        const std::string word = Word();
        if (word.empty() || word.size() > 5 || word.find_first_not_of("0123456789") != word.npos)
            Fail("expected a numeric id, found \"" + word + "\"");
        const int id = std::stoi(word);
        if (id < 1 || id > 65535)
            Fail("id " + word + " is outside 1..65535");
        return id;
    }

    std::string QuotedText() {
        SkipBlanks();
        if (position_ >= line_.size() || line_[position_] != '"')
            Fail("expected a quoted text");
        std::string text;
        for (++position_; position_ < line_.size(); ++position_) {
            const char c = line_[position_];
            if (c == '"') {
                ++position_;
                SkipBlanks();
                if (position_ != line_.size())
                    Fail("unexpected characters after the text");
                return text;
            }
            if (c != '\\') {
                text += c;
                continue;
            }
            if (++position_ == line_.size())
                break;
            switch (line_[position_]) {
                case 'n':
                    text += '\n';
                    break;
                case 't':
                    text += '\t';
                    break;
                case '"':
                    text += '"';
                    break;
                case '\\':
                    text += '\\';
                    break;
                default:
                    Fail(std::string("unknown escape \\") + line_[position_]);
            }
        }
        Fail("the text has no closing quote");
    }

private:
    std::string line_;
    std::string where_;
    size_t position_ = 0;
};

bool ReadStatus(LineReader& reader, bool requireStatus) {
    reader.SkipBlanks();
    LineReader probe = reader;
    const std::string word = probe.Word();
    const bool hasStatus = word == "fixed" || word == "drafted";
    if (hasStatus != requireStatus)
        reader.Fail(requireStatus ? "expected \"fixed\" or \"drafted\" before the text"
                                  : "a translation carries no \"fixed\" or \"drafted\" mark");
    if (hasStatus)
        reader = probe;
    return word == "fixed";
}

}  // namespace

TextTable ParseTextTable(const std::string& source, const std::string& path, bool requireStatus) {
    TextTable table{path, {}, {}};
    std::istringstream lines(source);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") == line.npos ||
            line[line.find_first_not_of(" \t")] == '#')
            continue;
        LineReader reader(line, path + ":" + std::to_string(number));
        LineReader probe = reader;
        const bool caption = probe.Word() == "dialog";
        if (caption)
            reader = probe;
        const int id = reader.Id();
        Text text;
        text.fixed = ReadStatus(reader, requireStatus);
        text.value = reader.QuotedText();
        text.line = number;
        auto& target = caption ? table.captions : table.strings;
        if (!target.emplace(id, std::move(text)).second)
            reader.Fail(std::string(caption ? "caption of dialog " : "id ") + std::to_string(id) +
                        " appears twice");
    }
    return table;
}

TextTable ReadTextTable(const std::string& path, bool requireStatus) {
    return ParseTextTable(ReadSourceFile(path), path, requireStatus);
}

}  // namespace language_rc
