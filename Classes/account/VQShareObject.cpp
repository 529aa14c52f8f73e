#include "Classes/account/VQShareObject.h"

std::optional<std::string> VQShareObject::ownValueForKey(std::string_view key, std::string_view section) const {
    auto found = sections.find(section);
    if (found == sections.end()) return std::nullopt;
    auto value = found->second.find(key);
    if (value == found->second.end() || !value->second.isString()) return std::nullopt;
    return value->second.string();
}

std::optional<std::string> VQShareObject::valueForKey(std::string_view key, std::string_view section) const {
    if (auto own = ownValueForKey(key, section)) return own;
    return ownValueForKey(key, "global");
}
