#pragma once

#include "platform/foundation/Value.h"

#include <cstddef>
#include <forward_list>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// An analytics event's parameters: name/value pairs in ascending name order, each name once.
// Names and values sit in two blocks of their own rather than a node, or one large block, per
// entry: an event's sixteen entries then come from the heap's quick small sizes. A name the
// event classes give is their own lasting text, referred to rather than copied; any other name
// is copied in. The event classes build one on the caller's thread; once the logger has shared
// it, nobody changes it, so any thread may read it. Moved, never copied: its names may refer to
// its own copies.
class VQDEventParameters {
public:
    // What iterating yields: the name and the value in place.
    using Entry = std::pair<std::string_view, const platform::Value&>;

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Entry operator*() const { return {owner_->names_[at_], owner_->values_[at_]}; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator was = *this;
            ++at_;
            return was;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

    private:
        friend class VQDEventParameters;
        Iterator(const VQDEventParameters* owner, std::size_t at) : owner_(owner), at_(at) {}
        const VQDEventParameters* owner_ = nullptr;
        std::size_t at_ = 0;
    };

    VQDEventParameters() = default;
    explicit VQDEventParameters(const platform::Dictionary& dictionary);
    VQDEventParameters(VQDEventParameters&&) noexcept = default;
    VQDEventParameters& operator=(VQDEventParameters&&) noexcept = default;
    VQDEventParameters(const VQDEventParameters&) = delete;
    VQDEventParameters& operator=(const VQDEventParameters&) = delete;

    void reserve(std::size_t count) {
        names_.reserve(count);
        values_.reserve(count);
    }
    // Adds a name that sorts after every present one (as the event classes add theirs), built
    // in place.
    void append(std::string_view name, const platform::Value& value);
    // The same for a name known to sort after every present one, as the event classes' names
    // do (their generator sorts them), without the comparison, and whose text outlives these
    // parameters (a name in the program's own text), so it is not copied.
    void appendLastingInOrder(std::string_view name, const platform::Value& value) {
        names_.push_back(name);
        values_.push_back(value);
    }
    // Sets a name's value, adding the name in its place when absent.
    void set(std::string_view name, platform::Value value);

    const platform::Value* find(std::string_view name) const;
    platform::Value* find(std::string_view name);
    // A missing name reads as null.
    const platform::Value& operator[](std::string_view name) const;

    std::size_t size() const { return names_.size(); }
    bool empty() const { return names_.empty(); }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, names_.size()}; }

    platform::Dictionary dictionary() const;

private:
    // The place of the name, or of the first name after it.
    std::size_t lowerBound(std::string_view name) const;
    // A name's text that lives as long as these parameters.
    std::string_view own(std::string_view name);

    std::vector<std::string_view> names_;       // lasting texts, or texts in ownedNames_
    std::vector<platform::Value> values_;       // values_[i] is names_[i]'s
    std::forward_list<std::string> ownedNames_; // its nodes never move, so names_ may refer to them
};
