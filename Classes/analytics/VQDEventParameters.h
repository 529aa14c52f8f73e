#pragma once

#include "platform/foundation/Value.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// An analytics event's parameters: name/value pairs in ascending name order, each name once, in
// one block rather than a node per entry. The event classes build one on the caller's thread;
// once the logger has shared it, nobody changes it, so any thread may read it.
class VQDEventParameters {
public:
    using Entry = std::pair<std::string, platform::Value>;

    VQDEventParameters() = default;
    explicit VQDEventParameters(const platform::Dictionary& dictionary);

    void reserve(std::size_t count) { entries_.reserve(count); }
    // Adds a name that sorts after every present one (as the event classes add theirs).
    void append(std::string name, platform::Value value);
    // Sets a name's value, adding the name in its place when absent.
    void set(std::string_view name, platform::Value value);

    const platform::Value* find(std::string_view name) const;
    platform::Value* find(std::string_view name);
    // A missing name reads as null.
    const platform::Value& operator[](std::string_view name) const;

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

    platform::Dictionary dictionary() const;

private:
    std::vector<Entry> entries_;
};
