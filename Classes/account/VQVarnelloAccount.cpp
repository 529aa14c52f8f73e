/*
 * Adds a user ID and a social sign-in token to the base account, and extends its reset,
 * description and archiving. The two archive directions differ: the token is read but not written.
 */
#include "Classes/account/VQVarnelloAccount.h"

#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {
// The initialiser runs for its side effect, registering the class under its archive name during
// static initialisation.
[[maybe_unused]] const bool registeredVQVarnelloAccount =
    platform::ArchivableRegistry::registerClass<VQVarnelloAccount>("VQVarnelloAccount");
}

void VQVarnelloAccount::reset() {
    userID.reset();
    facebookAccessToken.reset();
    VQAccount::reset();
}

std::string VQVarnelloAccount::description() const {
    return VQAccount::description() + "\n  userID: " + userID.value_or("(none)") +
           "\n  facebookAccessToken: " + (facebookAccessToken ? "<redacted>" : "(none)");
}

void VQVarnelloAccount::encodeWithCoder(platform::KeyedArchiver& coder) const {
    VQAccount::encodeWithCoder(coder);
    coder.encodeString(userID, "userID");
}

void VQVarnelloAccount::initWithCoder(platform::KeyedUnarchiver& coder) {
    VQAccount::initWithCoder(coder);
    // Set after the base has decoded, so this type wins over whatever the base left there.
    type = Varnello;
    userID = coder.decodeString("userID");
    facebookAccessToken = coder.decodeString(kLegacyFacebookTokenKey);
    // Tells a token that came from the archive apart from one set later.
    hadArchivedToken = facebookAccessToken.has_value();
}
