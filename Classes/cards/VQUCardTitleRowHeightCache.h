#pragma once

#include "platform/ui/Font.h"

#include <optional>
#include <string>
#include <unordered_map>

// Measured title row heights by everything the measure reads: the texts, both fonts, the
// subtitle's line limits, the row's width and the accessory's width. A page update that keeps a
// card's title measures nothing again; a change of any of these measures anew, so no stale height
// is shown. Entries not asked for during one whole model build are dropped. Main thread only.
class VQUCardTitleRowHeightCache {
public:
    struct Key {
        std::string title, subtitle;
        // Held, so an equal font is never one made anew at a freed one's address.
        platform::FontPtr titleFont, subtitleFont;
        long minSubtitleLines = 0, maxSubtitleLines = 0;
        double rowWidth = 0;
        double accessoryWidth = -1; // -1: no accessory
        bool operator==(const Key& other) const;
    };

    std::optional<double> heightForKey(const Key& key);
    void setHeightForKey(const Key& key, double height);
    // A model build begins: what the previous build did not ask for goes.
    void beginBuild();
    std::size_t size() const { return current_.size() + previous_.size(); }

private:
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    using Map = std::unordered_map<Key, double, KeyHash>;
    Map current_;
    Map previous_;
};
