/*
 * Builds a community user's record from the attributes of its element, from a bare name and image,
 * or from an archive, and writes it back to an archive. When a parser is passed in, the new record
 * takes it over through handOver_, gathers the image children that follow and gives the parser
 * back at the closing tag. The primary image must be known before those children arrive, since it
 * decides their order. The free function at the end reads a list of users from an already built
 * element tree, keeping just name and image.
 */
#include "Classes/Model/PeravoUser.h"

#include "Classes/Model/PeravoItemReadings.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/URL.h"

namespace {

// Initialised for its side effect: the class is registered under its archive name during static
// initialisation. The bool only gives that call a place to run.
const bool kPeravoUserRegistered = platform::ArchivableRegistry::registerClass<PeravoUser>(PeravoUser::kClassName);

// A URL with a scheme and a non-empty host; a bare name is not one.
bool hasHost(const std::string& text) {
    if (!platform::URL::URLWithString(text)) return false;
    auto separator = text.find("://");
    // Position 0 means the text starts with "://" and so has no scheme.
    if (separator == std::string::npos || separator == 0) return false;
    auto host = text.substr(separator + 3);
    // The path, query and fragment go first, so that an "@" or ":" inside them is not taken for
    // part of the host. The rest "u@h:80/p" becomes "u@h:80", then "h:80" once the user part is
    // cut, then "h" without the port.
    host = host.substr(0, host.find_first_of("/?#"));
    if (auto at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
    host = host.substr(0, host.find(':'));
    return !host.empty();
}

// Keeps "no list" apart from "empty list": a value that is not an array gives none, an empty array
// gives an empty list. Entries that are not strings are skipped, so the result can be shorter than
// the array.
std::optional<std::vector<std::string>> textList(const platform::Value& value) {
    if (!value.isArray()) return std::nullopt;
    std::vector<std::string> out;
    for (const auto& item : value.array())
        if (item.isString()) out.push_back(item.string());
    return out;
}

} // namespace

std::shared_ptr<PeravoUser> PeravoUser::initWithAttributes(const platform::Dictionary& a, platform::XMLParser* parser) {
    auto user = std::make_shared<PeravoUser>();
    user->username_ = attributeTrimmed(a, "username");
    user->firstName_ = attributeTrimmed(a, "first_name");
    user->lastName_ = attributeTrimmed(a, "last_name");
    // Has to be set before the parser goes on to the children: parserDidStartElement compares each
    // image's URL with it.
    user->primaryImage_ = attributeTrimmed(a, "user_primary_image");
    user->homepageUrl_ = attributeTrimmed(a, "homepage_url");
    user->hometown_ = attributeTrimmed(a, "hometown");
    user->profile_ = attributeTrimmed(a, "biography");
    user->favoriteArtists_ = attributeTrimmed(a, "favorite_artists");
    user->friendsCount_ = attributeInteger(a, "friends_count");
    user->fansCount_ = attributeInteger(a, "fans_count");
    user->favoritesCount_ = attributeInteger(a, "favorites_count");
    user->groupsCount_ = attributeInteger(a, "groups_count");
    user->recordingsCount_ = attributeInteger(a, "recordings_count");
    user->playlistCount_ = attributeInteger(a, "playlist_count");
    // Without a parser the record consists of the attributes alone, and userImages_ stays none.
    if (parser) user->handOver_.take(*parser, user);
    // A home page that is only a name or lacks a host is dropped here, so from this path
    // homepageUrl_ is either none or a URL with a host.
    if (user->homepageUrl_ && !hasHost(*user->homepageUrl_)) user->homepageUrl_.reset();
    return user;
}

std::shared_ptr<PeravoUser> PeravoUser::initWithUsername(std::optional<std::string> username,
                                                         std::optional<std::string> primaryImage) {
    auto user = std::make_shared<PeravoUser>();
    user->username_ = std::move(username);
    user->primaryImage_ = std::move(primaryImage);
    return user;
}

// Has a value in both cases: "ann" gives "user_ann", a record without a name gives "user_unknown".
std::optional<std::string> PeravoUser::GALoggerItemString() const {
    return username_ ? "user_" + *username_ : std::string("user_unknown");
}

std::optional<std::string> PeravoUser::HTMLEncodedLocalizedStringRepresentation() const {
    // The localised text for an unknown user stands in for a missing name, and goes through the
    // same mail encoding.
    return vqf_stringByEncodingForMailTo(username_ ? *username_ : VQULocalizedString::mailMessageUnknownUsernameStringKey());
}

// Replaces rather than fills in: a field that is none or zero in the other user also clears it
// here. An item of another type fails the cast and gets only the base merge. A field added to the
// class needs a line here as well.
void PeravoUser::mergeWithItem(const PeravoItem& item) {
    if (const auto* other = dynamic_cast<const PeravoUser*>(&item)) {
        username_ = other->username_;
        firstName_ = other->firstName_;
        lastName_ = other->lastName_;
        primaryImage_ = other->primaryImage_;
        userImages_ = other->userImages_;
        homepageUrl_ = other->homepageUrl_;
        hometown_ = other->hometown_;
        profile_ = other->profile_;
        favoriteArtists_ = other->favoriteArtists_;
        friendsCount_ = other->friendsCount_;
        fansCount_ = other->fansCount_;
        favoritesCount_ = other->favoritesCount_;
        groupsCount_ = other->groupsCount_;
        recordingsCount_ = other->recordingsCount_;
        playlistCount_ = other->playlistCount_;
    }
    PeravoItem::mergeWithItem(item);
}

void PeravoUser::parserDidStartElement(platform::XMLParser&, const std::string& elementName, const std::optional<std::string>&,
                                       const std::optional<std::string>& qualifiedName,
                                       const platform::XMLAttributes& attributes) {
    // Comes before the name check, so the first child element of whatever name turns "none" into
    // an empty list. A list that is empty therefore means children were seen but no image URL.
    if (!userImages_) userImages_.emplace();
    if (PeravoParserHandOver::elementName(elementName, qualifiedName) != "image") return;
    auto url = attributeTrimmed(attributes.dictionary(), "url");
    // The test for a URL must come first: two missing values compare equal, and the branch would
    // then dereference none. With primary image p, the children b, p, c end up as p, b, c.
    // Repeated URLs are kept.
    if (url && url == primaryImage_)
        userImages_->insert(userImages_->begin(), *url);
    else if (url)
        userImages_->push_back(*url);
}

void PeravoUser::parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                                     const std::optional<std::string>&, const std::optional<std::string>& qualifiedName) {
    const std::string& name = PeravoParserHandOver::elementName(elementName, qualifiedName);
    // Either element name ends the record; the closing tags of images and other children pass
    // through without effect.
    if (name == "user" || name == "user_information") handOver_.giveBack(parser);
}

// The keys are the archive's format and must stay the same as in initWithCoder.
void PeravoUser::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeString(username_, "username");
    coder.encodeString(firstName_, "firstName");
    coder.encodeString(lastName_, "lastName");
    coder.encodeString(primaryImage_, "primaryImage");
    // A missing list is written as an empty value, not as an empty array, so that textList reads
    // it back as none.
    coder.encodeValue(userImages_ ? platform::Value(platform::Array(userImages_->begin(), userImages_->end()))
                                  : platform::Value(),
                      "userImages");
    coder.encodeString(homepageUrl_, "homepageUrl");
    coder.encodeString(hometown_, "hometown");
    coder.encodeString(profile_, "profile");
    coder.encodeString(favoriteArtists_, "favoriteArtists");
    coder.encodeInt64(friendsCount_, "friendsCount");
    coder.encodeInt64(fansCount_, "fansCount");
    coder.encodeInt64(favoritesCount_, "favoritesCount");
    coder.encodeInt64(groupsCount_, "groupsCount");
    coder.encodeInt64(recordingsCount_, "recordingsCount");
    coder.encodeInt64(playlistCount_, "playlistCount");
    coder.encodeString(cloudUID(), "cloudUID");
}

void PeravoUser::initWithCoder(platform::KeyedUnarchiver& coder) {
    username_ = coder.decodeString("username");
    firstName_ = coder.decodeString("firstName");
    lastName_ = coder.decodeString("lastName");
    primaryImage_ = coder.decodeString("primaryImage");
    // Goes through textList because an archived value may be absent or of another type.
    userImages_ = textList(coder.decodeValue("userImages"));
    homepageUrl_ = coder.decodeString("homepageUrl");
    hometown_ = coder.decodeString("hometown");
    profile_ = coder.decodeString("profile");
    favoriteArtists_ = coder.decodeString("favoriteArtists");
    // Written as 64-bit, read back as 32-bit numbers, as older readers did.
    friendsCount_ = coder.decodeInt32("friendsCount");
    fansCount_ = coder.decodeInt32("fansCount");
    favoritesCount_ = coder.decodeInt32("favoritesCount");
    groupsCount_ = coder.decodeInt32("groupsCount");
    recordingsCount_ = coder.decodeInt32("recordingsCount");
    playlistCount_ = coder.decodeInt32("playlistCount");
    setCloudUID(coder.decodeString("cloudUID"));
}

std::optional<std::vector<std::shared_ptr<PeravoUser>>> peravoUsersFromUsersElement(const VQDDataElement& element) {
    auto index = element.indexOfFirstElementWithName(std::string("users"));
    // No "users" child gives none, whereas a "users" child without usable entries gives an empty
    // list.
    if (index == VQDDataElement::NotFound) return std::nullopt;
    std::vector<std::shared_ptr<PeravoUser>> users;
    for (const auto& child : element.objectInElementsAtIndex(index)->elements()) {
        if (!child || child->name() != "user") continue;
        const auto& a = elementAttributes(*child);
        auto name = attributeText(a, "username");
        // The user name is the item's ID, so an entry without one is left out.
        if (!name || name->empty()) continue;
        auto image = attributeText(a, "user_primary_image");
        // An empty image text becomes none, so callers need to test only for a missing value.
        // Order and duplicates stay as in the element.
        users.push_back(PeravoUser::initWithUsername(*name, image && !image->empty() ? image : std::nullopt));
    }
    return users;
}
