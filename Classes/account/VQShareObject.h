#pragma once

#include "platform/foundation/Value.h"

#include <any>
#include <map>
#include <optional>
#include <string>

// The words and links of one share, as the server writes them per channel: sections by name
// ("global", "sms", "facebook", "twitter", "email_html", ...), each the attributes of one element.
// "global" may also hold the device's "placemark"; a copy for the photo target carries the item.
struct VQShareObject {
    std::map<std::string, platform::Dictionary, std::less<>> sections;
    // The catalogue item being shared, when a target needs it; empty otherwise.
    std::any item;

    bool hasSection(std::string_view name) const { return sections.find(name) != sections.end(); }
    // The section's text for the key, else the "global" section's, else none.
    std::optional<std::string> valueForKey(std::string_view key, std::string_view section) const;
    // The section's own text for the key, without falling back.
    std::optional<std::string> ownValueForKey(std::string_view key, std::string_view section) const;
};
