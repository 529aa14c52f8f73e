#include "Classes/account/VQFacebookAccount.h"

#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {
[[maybe_unused]] const bool registeredVQFacebookAccount =
    platform::ArchivableRegistry::registerClass<VQFacebookAccount>("VQFacebookAccount");
}

void VQFacebookAccount::reset() {
    accessToken.reset();
    expirationDate.reset();
    permissions.clear();
    location.reset();
    VQAccount::reset();
}

void VQFacebookAccount::encodeWithCoder(platform::KeyedArchiver& coder) const {
    VQAccount::encodeWithCoder(coder);
    coder.encodeString(location, "location");
}

void VQFacebookAccount::initWithCoder(platform::KeyedUnarchiver& coder) {
    VQAccount::initWithCoder(coder);
    type = Facebook;
    location = coder.decodeString("location");
}
