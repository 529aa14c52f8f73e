/*
 * Clears, describes and archives the remembered account. Archiving writes each persistent field
 * under a text key, and unarchiving reads the same keys back into an existing object. The class is
 * registered by name during static initialisation, before any archive needs to be read by the
 * running program. Pictures live only in memory; their URL strings are what gets stored.
 */
#include "Classes/account/VQAccount.h"

#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {
// The registered name must stay equal to what className() returns. The variable exists only so
// that its initialiser runs, hence maybe_unused.
[[maybe_unused]] const bool registeredVQAccount = platform::ArchivableRegistry::registerClass<VQAccount>("VQAccount");
}

// Clears the picture URLs along with the pictures, so an account archived after a reset no longer
// points to the old images.
void VQAccount::reset() {
    name.reset();
    emailAddress.reset();
    profileImage.reset();
    coverImage.reset();
    profileImgURLStr.reset();
    coverImgURLStr.reset();
    birthyear.reset();
    gender.reset();
    postalCode.reset();
}

std::string VQAccount::description() const {
    std::string text = "<" + className() + "> type " + std::to_string(type);
    // Holds pointers to the members rather than copies; they stay valid because the table lives no
    // longer than this call.
    const std::pair<const char*, const std::optional<std::string>*> fields[] = {{"name", &name},
                                                                                {"emailAddress", &emailAddress},
                                                                                {"birthyear", &birthyear},
                                                                                {"postalCode", &postalCode},
                                                                                {"gender", &gender},
                                                                                {"profileImgURLStr", &profileImgURLStr},
                                                                                {"coverImgURLStr", &coverImgURLStr}};
    // An unset field prints "(none)", whereas one set to empty text prints nothing after the
    // label, so the two can be told apart.
    for (const auto& [label, value] : fields) text += std::string("\n  ") + label + ": " + value->value_or("(none)");
    text += std::string("\n  isPasswordAuthorized: ") + (isPasswordAuthorized ? "YES" : "NO");
    text += std::string("\n  isFacebookAuthorized: ") + (isFacebookAuthorized ? "YES" : "NO");
    return text;
}

// Each key here has to match its counterpart in initWithCoder. A new persistent field needs a line
// in both, and renaming a key cuts off values archived under the old one.
void VQAccount::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeInt32(type, "type");
    coder.encodeString(name, "name");
    coder.encodeString(emailAddress, "emailAddress");
    coder.encodeString(birthyear, "birthyear");
    coder.encodeString(postalCode, "postalCode");
    coder.encodeString(gender, "gender");
    coder.encodeBool(isPasswordAuthorized, "isPasswordAuthorized");
    coder.encodeBool(isFacebookAuthorized, "isFacebookAuthorized");
    coder.encodeString(profileImgURLStr, "profileImgURLStr");
    coder.encodeString(coverImgURLStr, "coverImgURLStr");
}

void VQAccount::initWithCoder(platform::KeyedUnarchiver& coder) {
    // Replaces the type given to the constructor, so an object built with the default 0 takes on
    // the archived type.
    type = coder.decodeInt32("type");
    name = coder.decodeString("name");
    emailAddress = coder.decodeString("emailAddress");
    birthyear = coder.decodeString("birthyear");
    postalCode = coder.decodeString("postalCode");
    gender = coder.decodeString("gender");
    isPasswordAuthorized = coder.decodeBool("isPasswordAuthorized");
    isFacebookAuthorized = coder.decodeBool("isFacebookAuthorized");
    // Only the URLs are restored; profileImage and coverImage keep whatever they held before
    // decoding.
    profileImgURLStr = coder.decodeString("profileImgURLStr");
    coverImgURLStr = coder.decodeString("coverImgURLStr");
}
