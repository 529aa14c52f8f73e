#pragma once

#include "Classes/account/VQAccount.h"

#include <optional>
#include <string>

// Account data the user proposes: a new account's registration, or profile edits. A field
// unset on the left of == matches anything; the consent is not compared.
struct VQProposedAccount {
    std::optional<std::string> emailAddress;
    std::optional<std::string> password;
    std::optional<std::string> name;
    std::optional<std::string> birthyear;
    std::optional<std::string> postalCode;
    std::optional<std::string> gender;
    bool emailMarketingConsent = false;

    static VQProposedAccount initWithAccount(const VQAccount& account);
    bool isEqual(const VQProposedAccount& other) const;
    std::size_t hash() const;
    std::string description() const; // the password shows as "<redacted>"
};
