#pragma once

#include "platform/foundation/Value.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class VQDDataElement;

// What each revenue-bearing event is worth (the server's price list from the session document's
// "ltvs") and the user's running total of realised values. Usable from any thread.
class LifeTimeValueManager {
public:
    enum class LTVType { pr = 0, store = 1, premium = 2, ad = 3 };
    enum class LTVAction { t = 0, d = 1, i = 2 };

    static constexpr const char* kConfigDefaultsKey = "LTVConfig";
    static constexpr const char* kRevenueDefaultsKey = "life_time_user_revenue";
    static constexpr const char* kProfileAttribute = "User Revenue";

    static std::shared_ptr<LifeTimeValueManager> sharedInstance();
    static void resetForTesting();

    // Loads the last price list the defaults hold.
    LifeTimeValueManager();

    // Replaces the whole price list with the element's children and stores it; always true.
    bool parseLTVElement(const VQDDataElement& element);
    // The first matching entry's value, or 0.
    std::int64_t LTValue(LTVType type, const std::string& identifier, LTVAction action) const;
    // Adds to the stored total (saturating at the 64-bit limits) and to the analytics profile.
    void LTValueIncrementBy(std::int64_t amount);
    std::int64_t currentLTValue() const;

    static const char* codeForType(LTVType type);
    static const char* codeForAction(LTVAction action);

private:
    mutable std::mutex typeDictionaryLock_;
    platform::Dictionary typeDictionary_; // type code -> array of entry dictionaries
    // Increments read, add and write back the stored total: one at a time.
    std::mutex incrementLock_;
};
