/*
 * Turns a user element into a record in two passes: its attributes become the profile texts, then
 * its children, matched by name, fill the sign-in methods, connected services, music source and
 * consent flags. The nested elements are handed to the factories of the auth and service records.
 * Children may come in any order, unknown ones are skipped, and a repeated one replaces what the
 * earlier one set.
 */
#include "Classes/account/VQUserServerRecord.h"

#include "Classes/account/VQDDataElement+Accounts.h"
#include "platform/foundation/StringValues.h"

namespace {

// Returns a pointer into the element's own attributes, not a copy, so use it only while the
// element lives; null means the element has no attributes or lacks this one.
const platform::Value* recordAttribute(const VQDDataElement& element, const char* name) {
    const auto& attributes = element.attributes();
    if (!attributes) return nullptr;
    const auto found = attributes->find(name);
    return found == attributes->end() ? nullptr : &found->second;
}

// A text or a number read as a boolean; anything else is false.
bool consentValue(const VQDDataElement& element) {
    const platform::Value* value = recordAttribute(element, "value");
    if (!value) return false;
    // The isString test comes first because stringValue is an optional and is dereferenced here.
    if (value->isString()) return platform::stringBoolValue(*value->stringValue());
    if (value->type() == platform::Value::Type::Integer || value->type() == platform::Value::Type::Real ||
        value->type() == platform::Value::Type::Bool)
        return value->boolValue();
    return false;
}

} // namespace

std::shared_ptr<VQUserServerRecord> VQUserServerRecord::initWithDataElement(const VQDDataElement& element) {
    auto record = std::make_shared<VQUserServerRecord>();
    record->userID = vq_trimmedAttribute(element, "id");
    record->emailAddress = vq_trimmedAttribute(element, "email");
    record->facebookName = vq_trimmedAttribute(element, "fb_name");
    record->name = vq_trimmedAttribute(element, "name");
    record->gender = vq_trimmedAttribute(element, "gender");
    // The "birthday" text is stored as it comes, trimmed but not parsed or cut to a year.
    record->birthyear = vq_trimmedAttribute(element, "birthday");
    record->postalCode = vq_trimmedAttribute(element, "postal_code");
    for (const auto& child : element.elements()) {
        const std::string& name = child->name();
        if (name == "auth_types") {
            // Without an "auth_types" child authRecord stays absent; an empty child gives a record
            // with both flags false, so the two cases can be told apart.
            record->authRecord = VQUserAuthServerRecord::initWithArray(child->elements());
        } else if (name == "connected_services") {
            std::vector<std::shared_ptr<VQUserConnectedServiceRecord>> services;
            // The factory returns null for a service it does not know, and such children are
            // dropped: of "spotify", "foo" and "twitter", two records remain, in their original
            // order.
            for (const auto& service : child->elements())
                if (auto made = VQUserConnectedServiceRecord::connectServiceRecordFromXMLElement(service.get()))
                    services.push_back(std::move(made));
            record->connectedServices = services.empty() ? std::nullopt : std::optional(std::move(services));
        } else if (name == "music_sources") {
            const platform::Value* source = recordAttribute(*child, "preferred_music_source");
            record->preferredMusicSource = source ? source->stringValue() : std::nullopt;
        } else if (name == "gdpr_consent_status") {
            // Without a usable value the flag becomes false, as it is when the child is absent, so
            // false does not prove that the user refused.
            record->gdprConsentStatus = consentValue(*child);
        } else if (name == "email_consent_status") {
            record->emailConsentStatus = consentValue(*child);
        }
    }
    return record;
}

// Of the connected services only the count is printed, which keeps the tokens in their records out
// of the text; the profile texts, e-mail address included, are printed in full.
std::string VQUserServerRecord::description() const {
    std::string text = "<VQUserServerRecord>";
    const std::pair<const char*, const std::optional<std::string>*> fields[] = {
        {"userID", &userID}, {"emailAddress", &emailAddress}, {"facebookName", &facebookName}, {"name", &name},
        {"gender", &gender}, {"birthyear", &birthyear},       {"postalCode", &postalCode}};
    for (const auto& [label, value] : fields) text += std::string("\n  ") + label + ": " + value->value_or("(none)");
    text += "\n  connectedServices: " + std::to_string(connectedServices ? connectedServices->size() : 0);
    return text;
}
