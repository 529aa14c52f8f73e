#pragma once

#include "platform/foundation/Value.h"

#include <any>
#include <memory>
#include <optional>
#include <string>

// One argument of an assistant command: a name and a value. The value starts as the text the
// server sent (or null when it sent none); a page may later put a resolved object in its place.
class VQFQuilloCommandArg {
public:
    static constexpr const char* sayUponSuccessArgName = "say_upon_success";
    static constexpr const char* sayUponFailureArgName = "say_upon_failure";

    // None when "name" is missing or empty.
    static std::shared_ptr<VQFQuilloCommandArg> initWithAttributes(const platform::Dictionary& attributes);
    VQFQuilloCommandArg(std::string name, std::any value) : name_(std::move(name)), value_(std::move(value)) {}

    const std::string& name() const { return name_; }
    // A platform::Value for the server's text or null; any object a holder put in its place.
    const std::any& value() const { return value_; }
    void setValue(std::any value) { value_ = std::move(value); }
    void replaceValue(std::any value) { value_ = std::move(value); }
    // The value when it is a text; anything else reads as absent.
    std::optional<std::string> stringValue() const;

private:
    std::string name_;
    std::any value_;
};
