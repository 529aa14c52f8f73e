/*
 * Compares names by edit distance with neighbour swaps, using a full table over normalised UTF-16
 * text. The accuracy function relates that distance to the longer name's length;
 * AlbumMediaRepresentative uses it to match titles.
 */
#include "Classes/Model/NSString+Levenshtein.h"

#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/UTF16Units.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

std::u16string normalised(const std::string& text) {
    std::string trimmed = vqf_stringByTrimmingWhitespaceOrNilIfEmpty(text).value_or("");
    std::string lower;
    icu::UnicodeString::fromUTF8(trimmed).toLower(icu::Locale::getRoot()).toUTF8String(lower);
    std::u16string units = platform::utf16FromUTF8(lower);
    if (units.size() > kLevenshteinMaxLength) units.resize(kLevenshteinMaxLength);
    return units;
}

} // namespace

float levenshteinDistanceFromString(const std::string& receiver, const std::string& other) {
    const std::u16string a = normalised(receiver);
    const std::u16string b = normalised(other);
    if (a.empty()) return static_cast<float>(b.size());
    if (b.empty()) return static_cast<float>(a.size());
    const std::size_t columns = a.size() + 1;
    // Cell (r, c) is the distance between the first r units of b and the first c units of a.
    std::vector<std::uint64_t> d((b.size() + 1) * columns);
    auto at = [&](std::size_t r, std::size_t c) -> std::uint64_t& { return d[r * columns + c]; };
    for (std::size_t c = 0; c <= a.size(); ++c) at(0, c) = c;
    for (std::size_t r = 0; r <= b.size(); ++r) at(r, 0) = r;
    for (std::size_t c = 1; c <= a.size(); ++c) {
        for (std::size_t r = 1; r <= b.size(); ++r) {
            const std::uint64_t cost = a[c - 1] == b[r - 1] ? 0 : 1;
            at(r, c) = std::min({at(r - 1, c) + 1, at(r, c - 1) + 1, at(r - 1, c - 1) + cost});
            // Swapped neighbours count as one edit: for "form" and "from" this gives 1 where
            // substitutions alone give 2.
            if (c > 1 && r > 1 && a[c - 1] == b[r - 2] && a[c - 2] == b[r - 1])
                at(r, c) = std::min(at(r, c), at(r - 2, c - 2) + cost);
        }
    }
    return static_cast<float>(at(b.size(), a.size()));
}

float levenshteinAccuracyToString(const std::optional<std::string>& receiver, const std::string& other) {
    if (!receiver) return 0;
    const std::size_t lengthA = platform::utf16FromUTF8(*receiver).size();
    const std::size_t lengthB = platform::utf16FromUTF8(other).size();
    const std::size_t longer = std::max(lengthA, lengthB);
    if (longer == 0) return 0; // two empty names are no match
    // Lengths are taken before trimming, so "Tong " against "Song" gives 1 - 1/5 = 0.8.
    return 1.0f - levenshteinDistanceFromString(*receiver, other) / static_cast<float>(longer);
}
