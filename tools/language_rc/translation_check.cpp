#include "translation_check.h"

#include <algorithm>
#include <regex>

namespace language_rc {
namespace {

enum class TrailingSeparator { kNone, kBlank, kDash };

TrailingSeparator TrailingSeparatorOf(const std::string& text) {
    if (text.ends_with("- "))
        return TrailingSeparator::kDash;
    if (text.ends_with(" "))
        return TrailingSeparator::kBlank;
    return TrailingSeparator::kNone;
}

int AcceleratorCount(const std::string& text) {
    int count = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&')
            ++i;
        else if (text[i + 1] != ' ')
            ++count;
    }
    return count;
}

std::string Where(const TextTable& table, const Text& text) {
    return table.path + ":" + std::to_string(text.line);
}

}  // namespace

std::vector<std::string> FormatSpecifiers(const std::string& text) {
    static const std::regex specifier(
        R"(%[-+ #0]*(\*|[0-9]+)?(\.(\*|[0-9]+))?(hh|h|ll|l|L|w|I64|I32|I)?[diouxXeEfgGcsSpn%])");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), specifier);
         it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    return found;
}

std::vector<std::string> CheckTranslatedText(const std::string& english,
                                             const std::string& translated) {
    std::vector<std::string> problems;
    if (FormatSpecifiers(english) != FormatSpecifiers(translated))
        problems.push_back("format specifiers differ from the English");
    if (std::count(english.begin(), english.end(), '\n') !=
        std::count(translated.begin(), translated.end(), '\n'))
        problems.push_back("line-break count differs from the English");
    if (TrailingSeparatorOf(english) != TrailingSeparatorOf(translated))
        problems.push_back("trailing separator differs from the English");
    if (AcceleratorCount(english) != AcceleratorCount(translated))
        problems.push_back("keyboard accelerator count differs from the English");
    return problems;
}

std::vector<std::string> CheckTranslation(const TextTable& english, const TextTable& translation,
                                          const std::vector<int>& gaps) {
    std::vector<std::string> problems;
    const auto isGap = [&](int id) { return std::ranges::find(gaps, id) != gaps.end(); };
    for (const auto& [id, text] : english.strings) {
        if (!isGap(id) && !translation.strings.contains(id))
            problems.push_back(translation.path + ": id " + std::to_string(id) +
                               " is not translated");
    }
    for (const int gap : gaps) {
        if (!english.strings.contains(gap))
            problems.push_back(translation.path + ": gap " + std::to_string(gap) +
                               " is not an English id");
    }
    for (const auto& [id, text] : translation.strings) {
        const auto reference = english.strings.find(id);
        if (reference == english.strings.end()) {
            problems.push_back(Where(translation, text) + ": id " + std::to_string(id) +
                               " has no English text");
            continue;
        }
        if (isGap(id))
            problems.push_back(Where(translation, text) + ": id " + std::to_string(id) +
                               " is one of this module's gaps");
        for (const std::string& problem : CheckTranslatedText(reference->second.value, text.value))
            problems.push_back(Where(translation, text) + ": id " + std::to_string(id) + ": " +
                               problem);
    }
    for (const auto& [id, caption] : english.captions) {
        if (!translation.captions.contains(id))
            problems.push_back(translation.path + ": the caption of dialog " + std::to_string(id) +
                               " is not translated");
    }
    for (const auto& [id, caption] : translation.captions) {
        if (!english.captions.contains(id))
            problems.push_back(Where(translation, caption) + ": dialog " + std::to_string(id) +
                               " has no English caption");
    }
    return problems;
}

}  // namespace language_rc
