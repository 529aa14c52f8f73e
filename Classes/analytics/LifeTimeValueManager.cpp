/*
 * Keeps a price list in memory and in the user defaults, and a running revenue total in the
 * defaults alone. parseLTVElement files entries under their type code, LTValue looks one up by
 * type, identifier and action, and LTValueIncrementBy adds an amount to the total and passes it to
 * analytics. Looking up a value does not add it: the caller does both. The list and the total have
 * separate locks, so a lookup does not wait for an increment.
 */
#include "Classes/analytics/LifeTimeValueManager.h"

#include "Classes/analytics/VQInAppAnalytics.h"
#include "Classes/net/VQDDataElement.h"

#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/UserDefaults.h"

#include <charconv>
#include <limits>

namespace {

platform::UserDefaults& defaults() { return platform::UserDefaults::standardUserDefaults(); }

// An optional sign then digits only, within 64 bits; anything else is not a value.
std::optional<std::int64_t> decimalInteger(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::size_t start = (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (start == text.size()) return std::nullopt;
    // The digit check also rejects a second sign: "+-5" would otherwise reach from_chars as "-5"
    // and be read as -5.
    for (std::size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    std::int64_t value = 0;
    // from_chars accepts a minus but no plus, so a leading plus is skipped.
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string lowercase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Only a dictionary from text to lists is a price list.
bool isPriceList(const platform::Value& value) {
    if (!value.isDictionary()) return false;
    for (const auto& [code, entries] : value.dictionary())
        if (!entries.isArray()) return false;
    return true;
}

} // namespace

std::shared_ptr<LifeTimeValueManager> LifeTimeValueManager::sharedInstance() {
    return platform::SharedInstance<LifeTimeValueManager>::get();
}

void LifeTimeValueManager::resetForTesting() { platform::SharedInstance<LifeTimeValueManager>::reset(); }

LifeTimeValueManager::LifeTimeValueManager() {
    std::lock_guard lock(typeDictionaryLock_);
    platform::Value stored = defaults().objectForKey(kConfigDefaultsKey);
    // Stored data of another shape is ignored and the list starts empty; LTValue relies on every
    // value being an array.
    if (isPriceList(stored)) typeDictionary_ = stored.dictionary();
}

const char* LifeTimeValueManager::codeForType(LTVType type) {
    switch (type) {
    case LTVType::pr: return "pr";
    case LTVType::store: return "store";
    case LTVType::premium: return "premium";
    case LTVType::ad: return "ad";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "";
}

const char* LifeTimeValueManager::codeForAction(LTVAction action) {
    switch (action) {
    case LTVAction::t: return "t";
    case LTVAction::d: return "d";
    case LTVAction::i: return "i";
    }
    return "";
}

bool LifeTimeValueManager::parseLTVElement(const VQDDataElement& element) {
    std::lock_guard lock(typeDictionaryLock_);
    // The old list goes first, so an element without usable children leaves an empty list, which
    // is stored as well.
    typeDictionary_.clear();
    for (const auto& child : element.elements()) {
        if (!child || !child->attributes()) continue;
        platform::Dictionary entry = *child->attributes();
        auto type = entry.find("t");
        if (type == entry.end() || !type->second.isString()) continue;
        // The code is copied out before erase destroys the string it comes from. A child with t
        // "store", st "Gold", a "d" and v "150" ends up under "store" with the other three
        // attributes.
        std::string code = type->second.string();
        entry.erase(type);
        typeDictionary_[code].mutableArray().push_back(platform::Value(std::move(entry)));
    }
    // Written while the lock is held, so with two parses at once the stored list is the one that
    // stays in memory.
    defaults().setObject(platform::Value(typeDictionary_), kConfigDefaultsKey);
    defaults().synchronizeSoon();
    return true;
}

std::int64_t LifeTimeValueManager::LTValue(LTVType type, const std::string& identifier, LTVAction action) const {
    std::lock_guard lock(typeDictionaryLock_);
    auto list = typeDictionary_.find(codeForType(type));
    if (list == typeDictionary_.end()) return 0;
    const std::string wanted = lowercase(identifier);
    const std::string actionCode = codeForAction(action);
    for (const auto& entry : list->second.array()) {
        if (!entry.isDictionary()) continue;
        const auto& st = entry["st"];
        const auto& a = entry["a"];
        const auto& v = entry["v"];
        if (!st.isString() || !a.isString() || !v.isString()) continue;
        auto value = decimalInteger(v.string());
        // An entry with an unreadable value is passed over, so a later match can still supply one.
        if (!value) continue;
        // Identifiers match without regard to ASCII case, action codes exactly: "gold" finds
        // "Gold", but "D" is not "d".
        if (lowercase(st.string()) == wanted && a.string() == actionCode) return *value;
    }
    return 0;
}

void LifeTimeValueManager::LTValueIncrementBy(std::int64_t amount) {
    {
        std::lock_guard lock(incrementLock_);
        std::int64_t total = defaults().integerForKey(kRevenueDefaultsKey);
        std::int64_t sum = 0;
        // Addition overflows only when both numbers have the same sign, so the amount's sign picks
        // the limit: 10 added to a total 5 below the maximum gives the maximum.
        if (__builtin_add_overflow(total, amount, &sum))
            sum = amount > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
        defaults().setInteger(sum, kRevenueDefaultsKey);
        defaults().synchronizeSoon(); // a server's figure, written with the other bookkeeping
    }
    // Called after the lock is released, so analytics work does not hold up other increments. It
    // gets the amount, not the new total.
    VQInAppAnalytics::incrementValueBy(amount, kProfileAttribute);
}

std::int64_t LifeTimeValueManager::currentLTValue() const { return defaults().integerForKey(kRevenueDefaultsKey); }
