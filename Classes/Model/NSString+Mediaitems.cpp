/*
 * Breaks names into words and tests whether such words occur in a song's name.
 * removeExtraWordsAndRemoveParantheticals yields a word list that isSubsetOfStrings can take, and
 * isSubsetOfString makes each test with ICU. stringByRemovingTitle works separately, on exact
 * bytes.
 */
#include "Classes/Model/NSString+Mediaitems.h"

#include <unicode/coll.h>
#include <unicode/stsearch.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>

namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\n\r\f\v");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\n\r\f\v") - first + 1);
}

// The separator must not be empty, or the loop would not advance. Two separators in a row leave an
// empty piece between them.
std::vector<std::string> splitEach(const std::vector<std::string>& pieces, const std::string& separator) {
    std::vector<std::string> out;
    for (const auto& piece : pieces) {
        std::size_t from = 0;
        for (std::size_t at; (at = piece.find(separator, from)) != std::string::npos; from = at + separator.size())
            out.push_back(piece.substr(from, at - from));
        out.push_back(piece.substr(from));
    }
    return out;
}

} // namespace

std::vector<std::string> removeExtraWordsAndRemoveParantheticals(const std::string& name, bool cut) {
    std::string text = name;
    if (const auto bracket = text.find_first_of("([{"); bracket != std::string::npos) {
        if (cut)
            text.erase(bracket);
        else
            std::erase_if(text, [](char c) { return std::string_view("([{)]}").find(c) != std::string_view::npos; });
    }
    for (char& c : text)
        if (c == '/' || c == ',' || c == '\'') c = ' ';
    // Trimmed before the article test, because the steps above can leave spaces at either end.
    text = trimmed(text);
    if (text.rfind("The ", 0) == 0)
        text.erase(0, 4);
    else if (text.rfind("A ", 0) == 0)
        text.erase(0, 2);
    // The joining words go first; splitting at spaces first would leave "&" and "and" as words.
    // "The Cat & Dog (Live)" gives Cat, Dog when cut, else Cat, Dog, Live.
    return splitEach(splitEach(splitEach({text}, " & "), " and "), " ");
}

bool isSubsetOfString(const std::string& word, const std::string& haystack) {
    if (word.empty() || haystack.empty()) return false;
    const icu::UnicodeString pattern = icu::UnicodeString::fromUTF8(word);
    const icu::UnicodeString target = icu::UnicodeString::fromUTF8(haystack);
    UErrorCode status = U_ZERO_ERROR;
    // Primary strength: letters compare by base letter, so case, accents and width do not count.
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) return false;
    collator->setStrength(icu::Collator::PRIMARY);
    auto* rules = dynamic_cast<icu::RuleBasedCollator*>(collator.get());
    if (!rules) return false;
    icu::StringSearch search(pattern, target, rules, nullptr, status);
    if (U_FAILURE(status)) return false;
    // Only the first match is checked: "art" in "Party art" is found inside "Party" and gives
    // false.
    const int32_t start = search.first(status);
    if (U_FAILURE(status) || start == USEARCH_DONE) return false;
    // The matched length can differ from the word's, since a decomposed accent takes an extra
    // unit.
    const int32_t end = start + search.getMatchedLength();
    if (start > 0 && u_isalnum(target.char32At(target.moveIndex32(start, -1)))) return false;
    if (end < target.length() && u_isalnum(target.char32At(end))) return false;
    return true;
}

bool isSubsetOfStrings(const std::string& haystack, const std::vector<std::string>& words) {
    for (const auto& word : words)
        if (!isSubsetOfString(word, haystack)) return false;
    return true;
}

std::string stringByRemovingTitle(std::string songTitle, const std::string& title) {
    std::vector<std::string> pieces = splitEach(splitEach(splitEach({title}, " "), "-"), "_");
    for (const auto& piece : pieces) {
        if (piece.empty()) continue;
        // Case-sensitive, and the earliest occurrence goes even inside a longer word. Spaces
        // around it stay: "Hey Jude" without "Jude" leaves "Hey ".
        if (const auto at = songTitle.find(piece); at != std::string::npos) songTitle.erase(at, piece.size());
    }
    return songTitle;
}
