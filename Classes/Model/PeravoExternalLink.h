#pragma once

#include "Classes/Model/PeravoParserHandOver.h"
#include "Classes/ui/VQUExternalRowLink.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Value.h"
#include "platform/foundation/XMLParser.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class VQFAdTracking;

// One server-described link row: display texts, image, action URL with its routing hint, a
// fallback copy used when the primary action cannot be carried out, colours, tracking pixels and
// the section it belongs to. Built from an element's attributes (reading the element's own
// subtree when given the parser), from a JSON document, or from a keyed archive.
//
// The texts are read from the source lazily: trimmed, and absent when empty. An absent reading is
// not remembered. Not thread-safe: read a link from one thread at a time.
class PeravoExternalLink : public platform::Archivable, public platform::XMLParserDelegate {
public:
    static constexpr const char* kClassName = "PeravoExternalLink";
    enum PresentationType : std::uint64_t { PresentationTypeRow = 1, PresentationTypeAudioOption = 2 };

    static std::shared_ptr<PeravoExternalLink> initWithAttributes(const platform::Dictionary& attributes,
                                                                  platform::XMLParser* parser);
    // The parser's attributes, packed into the link.
    static std::shared_ptr<PeravoExternalLink> initWithAttributes(const platform::XMLAttributes& attributes,
                                                                  platform::XMLParser* parser);
    static std::shared_ptr<PeravoExternalLink> initWithAttributes(const platform::Dictionary& attributes) {
        return initWithAttributes(attributes, nullptr);
    }
    static std::shared_ptr<PeravoExternalLink> initWithJSONData(const platform::Data& data);

    static std::string stringFromPresentationType(std::uint64_t type);
    // A list of non-empty texts, or none when the value is not a non-empty array of texts only.
    static std::optional<std::vector<std::string>> arrayOfStringsOrNil(const platform::Value& value);

    const std::optional<std::string>& ID() const { return ID_; }
    void setID(std::optional<std::string> v) { ID_ = std::move(v); }
    std::uint32_t section() const { return section_; }
    void setSection(std::uint32_t v) { section_ = v; }
    bool autoplayPreview() const { return autoplayPreview_; }
    std::uint64_t image_height() const { return imageHeight_; }
    void setImage_height(std::uint64_t v) { imageHeight_ = v; }
    std::uint64_t image_width() const { return imageWidth_; }
    void setImage_width(std::uint64_t v) { imageWidth_ = v; }
    std::uint64_t presentationType() const { return presentationType_; }

    std::optional<std::string> imageURL() const { return text(ImageURL); }
    std::optional<std::string> title() const { return text(Title); }
    std::optional<std::string> subtitle() const { return text(Subtitle); }
    std::optional<std::string> actionURLString() const { return text(ActionURL); }
    void setActionURLString(std::optional<std::string> v) { slot(ActionURL) = std::move(v); }
    std::optional<std::string> itemCountString() const { return text(ItemCount); }
    std::optional<std::string> browser_title() const { return text(BrowserTitle); }
    void setBrowser_title(std::optional<std::string> v) { slot(BrowserTitle) = std::move(v); }
    std::optional<std::string> campaignName() const { return text(CampaignName); }
    void setCampaignName(std::optional<std::string> v) { slot(CampaignName) = std::move(v); }
    std::optional<std::string> primaryURLBrowser() const { return text(PrimaryURLBrowser); }
    void setPrimaryURLBrowser(std::optional<std::string> v) { slot(PrimaryURLBrowser) = std::move(v); }
    std::optional<std::string> fallbackTitle() const { return text(FallbackTitle); }
    std::optional<std::string> fallbackSubtitle() const { return text(FallbackSubtitle); }
    std::optional<std::string> fallbackActionURLString() const { return text(FallbackActionURL); }
    std::optional<std::string> fallbackItemCountString() const { return text(FallbackItemCount); }
    std::optional<std::string> fallbackImageURL() const { return text(FallbackImageURL); }
    std::optional<std::string> secondaryURLBrowser() const { return text(SecondaryURLBrowser); }
    void setSecondaryURLBrowser(std::optional<std::string> v) { slot(SecondaryURLBrowser) = std::move(v); }
    std::optional<std::string> bgColor() const { return text(BgColor); }
    std::optional<std::string> titleColor() const { return text(TitleColor); }

    bool useExternalBrowser() const { return flag(UseExternalBrowser); }
    bool isExternalITMSLink() const { return flag(IsExternalITMSLink); }
    bool isInternalITMSLink() const { return flag(IsInternalITMSLink); }
    bool isAPIHit() const { return flag(IsAPIHit); }
    bool isTwitterAPIHit() const { return flag(IsTwitterAPIHit); }
    bool fallbackUseExternalBrowser() const { return flag(FallbackUseExternalBrowser); }
    bool fallbackIsExternalITMSLink() const { return flag(FallbackIsExternalITMSLink); }
    bool fallbackIsInternalITMSLink() const { return flag(FallbackIsInternalITMSLink); }
    bool fallbackIsAPIHit() const { return flag(FallbackIsAPIHit); }

    std::optional<std::vector<std::string>> displayPixels() const { return pixels(DisplayPixels); }
    std::optional<std::vector<std::string>> tapPixels() const { return pixels(TapPixels); }
    std::optional<std::vector<std::string>> fallbackDisplayPixels() const { return pixels(FallbackDisplayPixels); }
    std::optional<std::vector<std::string>> fallbackTapPixels() const { return pixels(FallbackTapPixels); }

    const std::shared_ptr<VQFAdTracking>& ad() const { return ad_; }
    // What page logging reads of this link as an external row.
    VQUExternalRowLink externalRowLink() const;
    void setAd(std::shared_ptr<VQFAdTracking> v) { ad_ = std::move(v); }

    // Made from the element's attributes on first read.
    const std::optional<platform::Dictionary>& attributeDict() const;
    void setAttributeDict(std::optional<platform::Dictionary> v);
    const std::optional<platform::Value>& primaryAttributeDict() const;
    void setPrimaryAttributeDict(std::optional<platform::Value> v) { rows().primary = std::move(v); }
    const std::optional<platform::Value>& secondaryAttributeDict() const;
    void setSecondaryAttributeDict(std::optional<platform::Value> v) { rows().secondary = std::move(v); }

    std::string description() const;

    void parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                               const std::optional<std::string>& namespaceURI, const std::optional<std::string>& qualifiedName,
                               const platform::XMLAttributes& attributes) override;
    void parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                             const std::optional<std::string>& namespaceURI,
                             const std::optional<std::string>& qualifiedName) override;

    std::string className() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    // The texts of the element's id, section, autoplay, image height and width, in that order.
    void readNumbers(std::span<const std::optional<std::string_view>> texts, platform::XMLParser* parser,
                     const std::shared_ptr<PeravoExternalLink>& self);
    enum TextField {
        ImageURL,
        Title,
        Subtitle,
        ActionURL,
        ItemCount,
        BrowserTitle,
        CampaignName,
        PrimaryURLBrowser,
        FallbackTitle,
        FallbackSubtitle,
        FallbackActionURL,
        FallbackItemCount,
        FallbackImageURL,
        SecondaryURLBrowser,
        BgColor,
        TitleColor,
        TextFieldCount
    };
    enum Flag {
        UseExternalBrowser,
        IsExternalITMSLink,
        IsInternalITMSLink,
        IsAPIHit,
        IsTwitterAPIHit,
        FallbackUseExternalBrowser,
        FallbackIsExternalITMSLink,
        FallbackIsInternalITMSLink,
        FallbackIsAPIHit,
        FlagCount
    };
    enum PixelList { DisplayPixels, TapPixels, FallbackDisplayPixels, FallbackTapPixels, PixelListCount };

    std::optional<std::string> text(TextField field) const;
    // The remembered reading of a text, made room for on first use: most links read few texts.
    std::optional<std::string>& slot(TextField field) const;
    bool flag(Flag flag) const;
    std::optional<std::vector<std::string>> pixels(PixelList list) const;

    std::optional<std::string> ID_;
    std::uint32_t section_ = 0;
    bool autoplayPreview_ = false;
    std::uint64_t imageHeight_ = 0;
    std::uint64_t imageWidth_ = 0;
    std::uint64_t presentationType_ = 0;
    mutable std::unique_ptr<std::array<std::optional<std::string>, TextFieldCount>> texts_;
    // By Flag, one bit each.
    mutable std::uint16_t flagValues_ = 0;
    mutable std::uint16_t flagsResolved_ = 0;
    std::shared_ptr<VQFAdTracking> ad_;
    // An element's attributes stay packed (see VQDPackedAttributes), in the room after the link
    // in its allocation, until the map is asked for: a page makes thousands of links and reads a
    // few texts of each.
    const std::byte* packedAttributes_ = nullptr;
    // What only JSON documents, archives and readers of the attribute map need, made on first use.
    struct Rows {
        std::optional<platform::Dictionary> attributes;
        std::optional<platform::Value> primary, secondary;
        std::array<std::optional<std::vector<std::string>>, PixelListCount> pixels;
    };
    Rows& rows() const;
    mutable std::unique_ptr<Rows> rows_;
    PeravoParserHandOver handOver_;
};
