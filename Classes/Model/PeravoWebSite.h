/*
 * Declares one item type for both pages and stations, with the difference held in the address and
 * not in a separate flag. The static factories return shared pointers, and the one for a "station"
 * element uses that pointer when it takes over the parser. After that the object is its own parser
 * delegate until its element ends. Most fields are optional, so callers must test for a value
 * before using it.
 */
#pragma once

#include "Classes/Model/PeravoItem.h"
#include "Classes/Model/PeravoParserHandOver.h"
#include "platform/foundation/XMLParser.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Pointers and references are enough in this header, so the full types are needed only where links
// or data elements are actually used.
class PeravoExternalLink;
class VQDDataElement;

// A web page a result points to, or a radio station a recognition named. A station's address
// is built from its ID on the public web site, which is also how the two are told apart.
class PeravoWebSite : public PeravoItem, public platform::XMLParserDelegate {
public:
    // Serves as the registration name, the result of className and the first entry of the class
    // hierarchy, so changing it affects how archives name the class.
    static constexpr const char* kClassName = "PeravoWebSite";
    using Links = std::vector<std::shared_ptr<PeravoExternalLink>>;

    // A "site" element; it has no children.
    static std::shared_ptr<PeravoWebSite> initWithAttributes(const platform::Dictionary& attributes,
                                                             const std::optional<std::string>& searchToken);
    // A "station" element, reading its "external_link" children while it holds the parser.
    static std::shared_ptr<PeravoWebSite> initWithStationAttributes(const platform::Dictionary& attributes,
                                                                    const std::optional<std::string>& searchToken,
                                                                    platform::XMLParser* parser);
    // Sets the ID and address alone; title, image and search token stay unset.
    static std::shared_ptr<PeravoWebSite> initWithStationID(const std::string& stationId);
    // None without a non-blank "station_id" / "site_id".
    static std::shared_ptr<PeravoWebSite> initWithStationSyncDataElement(const VQDDataElement& element,
                                                                         const std::optional<std::string>& searchToken,
                                                                         bool includeExternalLinks);
    static std::shared_ptr<PeravoWebSite> initWithSiteSyncDataElement(const VQDDataElement& element,
                                                                      const std::optional<std::string>& searchToken);

    // "http://" + the public web site's host + "/?st": every station address begins so.
    static std::string stationAddressPrefix();
    // The site ID of an old promotional page's address; none for any other.
    static std::optional<std::string> siteIDForLegacySiteURL(const std::optional<std::string>& url);
    // Returns true when the address matched and the ID was replaced; otherwise nothing changes.
    bool replaceSiteIDIfLegacySiteURL();

    // For a station this is the station ID, since both kinds share the one field.
    std::optional<std::string> itemId() const override { return siteId_; }
    std::uint64_t itemType() const override { return PeravoDataTypeWebsite; }
    std::optional<std::string> GALoggerItemString() const override;
    std::optional<std::string> HTMLEncodedLocalizedStringRepresentation() const override;
    void mergeWithItem(const PeravoItem& other) override;
    std::string description() const;

    // Worked out from the address on each call; without an address it is false.
    bool isStation() const;
    const std::optional<std::string>& siteId() const { return siteId_; }
    // Changes the ID alone; an address already built from the earlier ID is not rebuilt.
    void setSiteId(std::optional<std::string> v) { siteId_ = std::move(v); }
    const std::optional<std::string>& title() const { return title_; }
    const std::optional<std::string>& subtitle() const { return subtitle_; }
    // Filled for sites; the station factories leave it unset.
    const std::optional<std::string>& pageTitle() const { return pageTitle_; }
    const std::optional<std::string>& siteToken() const { return siteToken_; }
    const std::optional<std::string>& siteImageUrl() const { return siteImageUrl_; }
    const std::optional<std::string>& url() const { return url_; }
    // Also true for an external iTunes link, so code that treats those links specially must test
    // isExternalItmsLink first.
    bool useExternalBrowser() const { return useExternalBrowser_; }
    bool isExternalItmsLink() const { return isExternalItmsLink_; }
    bool isInternalItmsLink() const { return isInternalItmsLink_; }
    // Absent when no links were read or asked for, so test it before looping.
    const std::optional<Links>& externalLinks() const { return externalLinks_; }

    // Collects the link children of a station.
    void parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                               const std::optional<std::string>& namespaceURI, const std::optional<std::string>& qualifiedName,
                               const platform::XMLAttributes& attributes) override;
    // Returns the parser at the end of the station element.
    void parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                             const std::optional<std::string>& namespaceURI,
                             const std::optional<std::string>& qualifiedName) override;

    std::string className() const override { return kClassName; }
    std::vector<std::string> classHierarchy() const override { return {kClassName, PeravoItem::kClassName, "NSObject"}; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    // Reads the ID, title, subtitle and image, so call it once these are set; it replaces any
    // earlier address.
    void buildStationAddress();
    // Sets all three browser flags together, so no flag survives from an earlier hint.
    void readBrowserHint(const std::optional<std::string>& hint);

    std::optional<std::string> siteId_, title_, subtitle_, pageTitle_, siteToken_, siteImageUrl_, url_;
    bool useExternalBrowser_ = false, isExternalItmsLink_ = false, isInternalItmsLink_ = false;
    // Shared pointers, so copying the list, as a merge does, does not copy the links.
    std::optional<Links> externalLinks_;
    // Transient parsing state, left out of both merging and archiving.
    PeravoParserHandOver handOver_;
};
