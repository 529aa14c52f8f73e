#pragma once

#include "Classes/Model/VQDItemPresentation.h"
#include "platform/foundation/Archivable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class VQFTag;

// Data types of catalogue items; they also label item lists by their content.
enum PeravoDataType : std::uint64_t {
    PeravoDataTypeNone = 0,
    PeravoDataTypeTrack = 1,
    PeravoDataTypeArtist = 2,
    PeravoDataTypeAlbum = 3,
    PeravoDataTypeUser = 4,
    PeravoDataTypeVideo = 5,
    PeravoDataTypeFeedback = 6,
    PeravoDataTypeQuery = 7,
    PeravoDataTypeSearchTerm = 8,
    PeravoDataTypeList = 9,
    PeravoDataTypeRecording = 10,
    PeravoDataTypeChart = 11,
    PeravoDataTypeLyricsMatch = 12,
    PeravoDataTypeShare = 13,
    PeravoDataTypeProfile = 14,
    PeravoDataTypeWebsite = 15,
    PeravoDataTypeSocial = 16,
    PeravoDataTypeMapMarker = 17,
};

// The base of every catalogue item the server describes. Items are plain values owned by
// whoever holds them; each kind archives itself under its own class name.
class PeravoItem : public platform::Archivable, public std::enable_shared_from_this<PeravoItem> {
public:
    static constexpr const char* kClassName = "PeravoItem";

    PeravoItem() = default;
    ~PeravoItem() override = default;

    virtual std::optional<std::string> itemId() const { return std::nullopt; }
    virtual std::uint64_t itemType() const { return PeravoDataTypeNone; }
    virtual std::optional<std::string> HTMLEncodedLocalizedStringRepresentation() const { return std::nullopt; }
    virtual std::optional<std::string> GALoggerItemString() const { return std::nullopt; }
    // Takes what a fresher copy of the same item knows: its detail flag (never cleared) and
    // its search token when it has one.
    virtual void mergeWithItem(const PeravoItem& other);

    static std::string GALoggerStringForItem(const PeravoItem* item);
    static std::optional<std::string> itemIDTypeForPeravoDataType(std::uint64_t type);
    static std::string stringFromPeravoType(std::uint64_t type);

    bool gotMoreInfo() const { return gotMoreInfo_; }
    void setGotMoreInfo(bool v) { gotMoreInfo_ = v; }
    const std::optional<std::string>& cloudUID() const { return cloudUID_; }
    void setCloudUID(std::optional<std::string> v) { cloudUID_ = std::move(v); }
    const std::shared_ptr<VQFTag>& tag() const { return tag_; }
    void setTag(std::shared_ptr<VQFTag> v) { tag_ = std::move(v); }
    const std::optional<std::string>& searchToken() const { return searchToken_; }
    void setSearchToken(std::optional<std::string> v) { searchToken_ = std::move(v); }
    const std::optional<VQDItemPresentation>& itemPresentation() const { return itemPresentation_; }
    void setItemPresentation(std::optional<VQDItemPresentation> v) { itemPresentation_ = std::move(v); }

    // The base stores nothing; kinds archive their own keys.
    std::string className() const override { return kClassName; }
    std::vector<std::string> classHierarchy() const override { return {kClassName, "NSObject"}; }
    void encodeWithCoder(platform::KeyedArchiver&) const override {}
    void initWithCoder(platform::KeyedUnarchiver&) override {}

private:
    bool gotMoreInfo_ = false;
    std::optional<std::string> cloudUID_;
    std::shared_ptr<VQFTag> tag_;
    std::optional<std::string> searchToken_;
    std::optional<VQDItemPresentation> itemPresentation_;
};
