/*
 * Turns an error into text for display and for logs; the debug text embeds the localized one, so
 * both follow the same fallbacks.
 */
#include "platform/foundation/Error.h"

namespace platform {

std::string Error::localizedDescription() const {
    if (!description.empty()) return description;
    auto it = userInfo.find("NSLocalizedDescription");
    // An entry that is not a string is passed over for the generic text.
    if (it != userInfo.end() && it->second.isString()) return it->second.string();
    return "The operation couldn\u2019t be completed. (" + domain + " error " + std::to_string(code) + ".)";
}

std::string Error::debugDescription() const {
    std::string s = "Error Domain=" + domain + " Code=" + std::to_string(code) + " \"" + localizedDescription() + "\"";
    if (!userInfo.empty()) s += " UserInfo=" + Value(userInfo).description();
    return s;
}

} // namespace platform
