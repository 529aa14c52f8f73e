/*
 * Creates arguments from XML attributes and reads their values back as text.
 */
#include "Classes/Model/VQFQuilloCommandArg.h"

std::shared_ptr<VQFQuilloCommandArg> VQFQuilloCommandArg::initWithAttributes(const platform::Dictionary& attributes) {
    const auto name = attributes.find("name");
    // The type check precedes the dereference, so a name that is not text is rejected too.
    if (name == attributes.end() || !name->second.isString() || name->second.stringValue()->empty()) return nullptr;
    const auto value = attributes.find("value");
    return std::make_shared<VQFQuilloCommandArg>(*name->second.stringValue(),
                                                 value == attributes.end() ? platform::Value() : value->second);
}

std::optional<std::string> VQFQuilloCommandArg::stringValue() const {
    // Pointer any_cast yields null on a mismatch instead of throwing, so both text forms can be
    // tried.
    if (const auto* text = std::any_cast<std::string>(&value_)) return *text;
    if (const auto* value = std::any_cast<platform::Value>(&value_); value && value->isString()) return value->stringValue();
    return std::nullopt;
}
