#include "Classes/analytics/VQDEventParameters.h"

#include <algorithm>

namespace {
bool nameBefore(const VQDEventParameters::Entry& entry, std::string_view name) { return entry.first < name; }
} // namespace

VQDEventParameters::VQDEventParameters(const platform::Dictionary& dictionary) {
    entries_.reserve(dictionary.size());
    for (const auto& [name, value] : dictionary) entries_.emplace_back(name, value);
}

void VQDEventParameters::append(std::string name, platform::Value value) {
    if (!entries_.empty() && !(entries_.back().first < name)) {
        set(name, std::move(value)); // out of order: keep the list sorted and unique all the same
        return;
    }
    entries_.emplace_back(std::move(name), std::move(value));
}

void VQDEventParameters::set(std::string_view name, platform::Value value) {
    auto at = std::lower_bound(entries_.begin(), entries_.end(), name, nameBefore);
    if (at != entries_.end() && at->first == name)
        at->second = std::move(value);
    else
        entries_.emplace(at, std::string(name), std::move(value));
}

const platform::Value* VQDEventParameters::find(std::string_view name) const {
    auto at = std::lower_bound(entries_.begin(), entries_.end(), name, nameBefore);
    return at != entries_.end() && at->first == name ? &at->second : nullptr;
}

platform::Value* VQDEventParameters::find(std::string_view name) {
    return const_cast<platform::Value*>(std::as_const(*this).find(name));
}

const platform::Value& VQDEventParameters::operator[](std::string_view name) const {
    const platform::Value* found = find(name);
    return found ? *found : platform::Value::null();
}

platform::Dictionary VQDEventParameters::dictionary() const {
    platform::Dictionary dictionary;
    for (const auto& [name, value] : entries_) dictionary.emplace_hint(dictionary.end(), name, value);
    return dictionary;
}
