/*
 * Declares an archivable ad record that is also an XML parser delegate, so that it can receive the
 * elements nested in its own. The factory starts it from the element's attributes and the running
 * parser, and trackers later read its URL lists.
 */
#pragma once

#include "Classes/Model/PeravoParserHandOver.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/XMLParser.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The tracking of one advertisement: campaign, position, and the impression and click URLs to
// call. Read from an "ad_tracking" element, whose subtree it reads itself.
class VQFAdTracking : public platform::Archivable, public platform::XMLParserDelegate {
public:
    static constexpr const char* kClassName = "VQFAdTracking";

    // The attributes cover the element itself only; the parser is needed as well to reach the
    // nested elements.
    static std::shared_ptr<VQFAdTracking> initWithXMLAttributes(const platform::Dictionary& attributes,
                                                                platform::XMLParser* parser);

    // These texts are optional, so a caller must allow for a record without them.
    const std::optional<std::string>& campaignName() const { return campaignName_; }
    const std::optional<std::string>& campaignId() const { return campaignId_; }
    const std::optional<std::string>& adId() const { return adId_; }
    const std::optional<std::string>& position() const { return position_; }
    // An empty list simply means that there is nothing to call. The reference points into the
    // record, so whoever loops over it must keep the record alive meanwhile.
    const std::vector<std::string>& impressionURLStrings() const { return impressionURLStrings_; }
    const std::vector<std::string>& clickURLStrings() const { return clickURLStrings_; }

    // Runs for each element opened while this record is the parser's delegate, at any depth.
    void parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                               const std::optional<std::string>& namespaceURI, const std::optional<std::string>& qualifiedName,
                               const platform::Dictionary& attributes) override;
    void parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                             const std::optional<std::string>& namespaceURI,
                             const std::optional<std::string>& qualifiedName) override;

    std::string className() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    std::optional<std::string> campaignName_;
    std::optional<std::string> campaignId_;
    std::optional<std::string> adId_;
    std::optional<std::string> position_;
    std::vector<std::string> impressionURLStrings_;
    std::vector<std::string> clickURLStrings_;
    PeravoParserHandOver handOver_;
};
