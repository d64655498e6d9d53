/*
 * Parses a caller's filter list into description and pattern pairs, and matches file names against
 * ";"-separated wildcard patterns, comparing characters after towlower.
 */
#include "file_filters.h"

#include <cwctype>

namespace comdlg32 {
namespace {

char16_t Folded(char16_t c) {
    return static_cast<char16_t>(std::towlower(static_cast<wint_t>(c)));
}

bool Matches(std::u16string_view name, std::u16string_view pattern) {
    // Short-cut so names without a dot also match "*.*".
    if (pattern == u"*.*")
        return true;
    // Greedy matching with one remembered star: linear, whatever the pattern holds.
    size_t n = 0, p = 0, starAt = std::u16string_view::npos, resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == u'?' || (pattern[p] != u'*' && Folded(pattern[p]) == Folded(name[n])))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starAt = p++;
            resumeAt = n;
        } else if (starAt != std::u16string_view::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest.
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

}  // namespace

std::vector<FileFilter> ReadFilters(LPCWSTR list) {
    std::vector<FileFilter> filters;
    if (!list)
        return filters;
    while (*list) {
        const std::u16string description = list;
        list += description.size() + 1;
        // A description with no pattern after it ends the list. kImageFilter gives two pairs.
        if (!*list)
            break;
        const std::u16string patterns = list;
        list += patterns.size() + 1;
        filters.push_back({description, patterns});
    }
    return filters;
}

bool HasWildcards(std::u16string_view text) {
    return text.find_first_of(u"*?") != std::u16string_view::npos;
}

bool MatchesPatterns(std::u16string_view name, std::u16string_view patterns) {
    while (!patterns.empty()) {
        const size_t end = patterns.find(u';');
        std::u16string_view pattern = patterns.substr(0, end);
        // Leading spaces are dropped, so "*.txt; *.lmp" works; empty entries are skipped.
        while (!pattern.empty() && pattern.front() == u' ')
            pattern.remove_prefix(1);
        if (!pattern.empty() && Matches(name, pattern))
            return true;
        if (end == std::u16string_view::npos)
            break;
        patterns.remove_prefix(end + 1);
    }
    return false;
}

}  // namespace comdlg32
