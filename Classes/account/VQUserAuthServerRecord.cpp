/*
 * Folds the "auth_type" elements of a user record into two flags that start false and are only
 * ever raised, so neither the order of the elements nor a repeat changes the result.
 */
#include "Classes/account/VQUserAuthServerRecord.h"

VQUserAuthServerRecord VQUserAuthServerRecord::initWithArray(const std::vector<std::shared_ptr<VQDDataElement>>& elements) {
    VQUserAuthServerRecord record;
    for (const auto& element : elements) {
        if (!element || element->name() != "auth_type" || !element->attributes()) continue;
        const auto found = element->attributes()->find("value");
        if (found == element->attributes()->end()) continue;
        const auto value = found->second.stringValue();
        // The match is exact and case-sensitive; another value, or one with no text, leaves both
        // flags as they were.
        if (value == "facebook") record.isFacebookAuthorized = true;
        if (value == "emailpw") record.isPasswordAuthorized = true;
    }
    return record;
}

std::string VQUserAuthServerRecord::description() const {
    return std::string("<VQUserAuthServerRecord>\n  isPasswordAuthorized: ") + (isPasswordAuthorized ? "YES" : "NO") +
           "\n  isFacebookAuthorized: " + (isFacebookAuthorized ? "YES" : "NO");
}
