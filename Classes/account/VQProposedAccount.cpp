#include "Classes/account/VQProposedAccount.h"

#include <functional>

VQProposedAccount VQProposedAccount::initWithAccount(const VQAccount& account) {
    VQProposedAccount proposed;
    proposed.emailAddress = account.emailAddress;
    proposed.name = account.name;
    proposed.birthyear = account.birthyear;
    proposed.postalCode = account.postalCode;
    proposed.gender = account.gender;
    return proposed;
}

bool VQProposedAccount::isEqual(const VQProposedAccount& other) const {
    const auto matches = [](const std::optional<std::string>& mine, const std::optional<std::string>& theirs) {
        return !mine || mine == theirs;
    };
    return matches(emailAddress, other.emailAddress) && matches(password, other.password) && matches(name, other.name) &&
           matches(birthyear, other.birthyear) && matches(postalCode, other.postalCode) && matches(gender, other.gender);
}

std::size_t VQProposedAccount::hash() const {
    std::size_t value = 0;
    for (const auto* field : {&emailAddress, &password, &name, &birthyear, &postalCode, &gender})
        value ^= *field ? std::hash<std::string>()(**field) : 0;
    return value;
}

std::string VQProposedAccount::description() const {
    return "<VQProposedAccount>\n  emailAddress: " + emailAddress.value_or("(none)") +
           "\n  password: " + (password ? "<redacted>" : "(none)") + "\n  name: " + name.value_or("(none)") +
           "\n  birthyear: " + birthyear.value_or("(none)") + "\n  postalCode: " + postalCode.value_or("(none)") +
           "\n  gender: " + gender.value_or("(none)");
}
