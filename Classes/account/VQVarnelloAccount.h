#pragma once

#include "Classes/account/VQAccount.h"

// The own account on the maker's server. The social sign-in token of its last sign-in lives in
// the credential store, not in the archive: an archive that still holds one ("facebookToken")
// reads it, and the accounts manager moves it to the store.
class VQVarnelloAccount : public VQAccount {
public:
    static constexpr const char* kLegacyFacebookTokenKey = "facebookToken";

    VQVarnelloAccount() : VQAccount(Varnello) {}

    std::optional<std::string> userID;
    std::optional<std::string> facebookAccessToken;
    bool hadArchivedToken = false; // the archive read held a token

    void reset() override;
    std::string description() const override;

    std::string className() const override { return "VQVarnelloAccount"; }
    std::vector<std::string> classHierarchy() const override { return {"VQVarnelloAccount", "VQAccount", "NSObject"}; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
};
