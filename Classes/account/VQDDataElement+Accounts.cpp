#include "Classes/account/VQDDataElement+Accounts.h"

#include "library/VQFoundation/NSString+VQF.h"

std::optional<std::string> vq_rawAttribute(const VQDDataElement& element, const char* name) {
    const auto& attributes = element.attributes();
    if (!attributes) return std::nullopt;
    const auto found = attributes->find(name);
    return found == attributes->end() ? std::nullopt : found->second.stringValue();
}

std::optional<std::string> vq_trimmedAttribute(const VQDDataElement& element, const char* name) {
    const auto text = vq_rawAttribute(element, name);
    return text ? nonemptyStringOrNil(*text) : std::nullopt;
}
