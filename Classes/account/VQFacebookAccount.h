#pragma once

#include "Classes/account/VQAccount.h"
#include "platform/foundation/Date.h"

#include <vector>

// The social sign-in account. Its token is presented from the social network's profile and is
// never archived.
class VQFacebookAccount : public VQAccount {
public:
    VQFacebookAccount() : VQAccount(Facebook) {}

    std::optional<std::string> accessToken;
    std::optional<platform::Date> expirationDate;
    std::vector<std::string> permissions;
    std::optional<std::string> location;

    void reset() override;

    std::string className() const override { return "VQFacebookAccount"; }
    std::vector<std::string> classHierarchy() const override { return {"VQFacebookAccount", "VQAccount", "NSObject"}; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
};
