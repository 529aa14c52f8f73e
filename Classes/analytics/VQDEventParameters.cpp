/*
 * Keeps names and values in two parallel vectors sorted by name, so lookups are binary searches.
 * Changes have to touch both vectors at the same index. Names added here are copied into a list
 * whose nodes stay put, and the name vector refers to those copies.
 */
#include "Classes/analytics/VQDEventParameters.h"

#include <algorithm>

VQDEventParameters::VQDEventParameters(const platform::Dictionary& dictionary) {
    reserve(dictionary.size());
    for (const auto& [name, value] : dictionary) {
        // Nothing is sorted here: the dictionary has to yield its names in ascending order.
        names_.push_back(own(name));
        values_.push_back(value);
    }
}

std::string_view VQDEventParameters::own(std::string_view name) {
    ownedNames_.emplace_front(name);
    // The view stays valid as the list grows or is moved. Strings held in a vector could move on
    // growth, taking short texts stored inside them along.
    return ownedNames_.front();
}

void VQDEventParameters::append(std::string_view name, const platform::Value& value) {
    // An equal name also goes to set, which replaces its value. With "a" and "c" present, "b" is
    // inserted at index 1.
    if (!names_.empty() && !(names_.back() < name)) {
        set(name, value); // out of order: keep the list sorted and unique all the same
        return;
    }
    names_.push_back(own(name));
    values_.push_back(value);
}

void VQDEventParameters::set(std::string_view name, platform::Value value) {
    const std::size_t at = lowerBound(name);
    if (at < names_.size() && names_[at] == name) {
        values_[at] = std::move(value);
        return;
    }
    names_.insert(names_.begin() + static_cast<std::ptrdiff_t>(at), own(name));
    values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(at), std::move(value));
}

std::size_t VQDEventParameters::lowerBound(std::string_view name) const {
    const auto at = std::lower_bound(names_.begin(), names_.end(), name,
                                     [](std::string_view present, std::string_view sought) { return present < sought; });
    return static_cast<std::size_t>(at - names_.begin());
}

const platform::Value* VQDEventParameters::find(std::string_view name) const {
    const std::size_t at = lowerBound(name);
    return at < names_.size() && names_[at] == name ? &values_[at] : nullptr;
}

platform::Value* VQDEventParameters::find(std::string_view name) {
    // The pointer lasts only until a later insertion shifts or reallocates the values.
    return const_cast<platform::Value*>(std::as_const(*this).find(name));
}

const platform::Value& VQDEventParameters::operator[](std::string_view name) const {
    const platform::Value* found = find(name);
    return found ? *found : platform::Value::null();
}

platform::Dictionary VQDEventParameters::dictionary() const {
    platform::Dictionary dictionary;
    // Names ascend, so the end is always the right hint and no search is needed.
    for (std::size_t i = 0; i < names_.size(); ++i) dictionary.emplace_hint(dictionary.end(), names_[i], values_[i]);
    return dictionary;
}
