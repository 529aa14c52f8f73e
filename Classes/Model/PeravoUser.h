/*
 * Declares the user record, an item that is also the parser's delegate while its own element is
 * being read. The static makers return shared pointers, because the parser hand-over is given the
 * record as a shared owner. Apart from merging, parsing and unarchiving, the class offers no way
 * to change its own fields, so readers see plain const getters.
 */
#pragma once

#include "Classes/Model/PeravoItem.h"
#include "Classes/Model/PeravoParserHandOver.h"
#include "platform/foundation/XMLParser.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A forward declaration is enough here, since the element is only passed by reference.
class VQDDataElement;

// A member of the earlier user community: names, images, home page and town, profile text,
// favourite artists and counts. Read from a "user" element (its images included), a user name
// and image, or an archive.
class PeravoUser : public PeravoItem, public platform::XMLParserDelegate {
public:
    // Serves as the registration name, className() and the first entry of classHierarchy();
    // changing it affects how archives are matched to this class.
    static constexpr const char* kClassName = "PeravoUser";

    // The parser may be null; the attributes are then all that is read.
    static std::shared_ptr<PeravoUser> initWithAttributes(const platform::Dictionary& attributes, platform::XMLParser* parser);
    // Leaves everything but the name and image at its default, so a count of 0 here does not mean
    // the user has none.
    static std::shared_ptr<PeravoUser> initWithUsername(std::optional<std::string> username,
                                                        std::optional<std::string> primaryImage);

    // The user name doubles as the identity, and is none for a record read without one.
    std::optional<std::string> itemId() const override { return username_; }
    std::uint64_t itemType() const override { return PeravoDataTypeUser; }
    std::optional<std::string> GALoggerItemString() const override;
    std::optional<std::string> HTMLEncodedLocalizedStringRepresentation() const override;
    // Overwrites this user's fields with the other's, missing values included.
    void mergeWithItem(const PeravoItem& other) override;

    const std::optional<std::string>& username() const { return username_; }
    const std::optional<std::string>& firstName() const { return firstName_; }
    const std::optional<std::string>& lastName() const { return lastName_; }
    const std::optional<std::string>& primaryImage() const { return primaryImage_; }
    // None until a child element was parsed or an archived list was read. The primary image, if
    // among the children, comes first.
    const std::optional<std::vector<std::string>>& userImages() const { return userImages_; }
    const std::optional<std::string>& homepageUrl() const { return homepageUrl_; }
    const std::optional<std::string>& hometown() const { return hometown_; }
    const std::optional<std::string>& profile() const { return profile_; }
    const std::optional<std::string>& favoriteArtists() const { return favoriteArtists_; }
    std::int64_t friendsCount() const { return friendsCount_; }
    std::int64_t fansCount() const { return fansCount_; }
    std::int64_t favoritesCount() const { return favoritesCount_; }
    std::int64_t groupsCount() const { return groupsCount_; }
    std::int64_t recordingsCount() const { return recordingsCount_; }
    std::int64_t playlistCount() const { return playlistCount_; }

    void parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                               const std::optional<std::string>& namespaceURI, const std::optional<std::string>& qualifiedName,
                               const platform::XMLAttributes& attributes) override;
    void parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                             const std::optional<std::string>& namespaceURI,
                             const std::optional<std::string>& qualifiedName) override;

    std::string className() const override { return kClassName; }
    // Ordered from the class itself up to the root, as in the other items.
    std::vector<std::string> classHierarchy() const override { return {kClassName, PeravoItem::kClassName, "NSObject"}; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    std::optional<std::string> username_, firstName_, lastName_, primaryImage_, homepageUrl_, hometown_, profile_,
        favoriteArtists_;
    // Optional so that "no images were read" survives archiving apart from "an empty list".
    std::optional<std::vector<std::string>> userImages_;
    std::int64_t friendsCount_ = 0, fansCount_ = 0, favoritesCount_ = 0, groupsCount_ = 0, recordingsCount_ = 0,
                 playlistCount_ = 0;
    // In use from initWithAttributes with a parser until the closing tag is seen.
    PeravoParserHandOver handOver_;
};

// The users of the first "users" child of an element, one per "user" child with a non-empty
// "username"; none when the element has no such child.
std::optional<std::vector<std::shared_ptr<PeravoUser>>> peravoUsersFromUsersElement(const VQDDataElement& element);
