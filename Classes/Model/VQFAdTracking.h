#pragma once

#include "Classes/Model/PeravoParserHandOver.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/XMLParser.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The tracking of one advertisement: campaign, position, and the impression and click URLs to
// call. Read from an "ad_tracking" element, whose subtree it reads itself. The URLs read stay in
// pooled storage until first asked for (most ads on a page are never shown), then become the
// lists; that happens once, whichever thread asks first.
class VQFAdTracking : public platform::Archivable, public platform::XMLParserDelegate {
public:
    static constexpr const char* kClassName = "VQFAdTracking";

    static std::shared_ptr<VQFAdTracking> initWithXMLAttributes(const platform::Dictionary& attributes,
                                                                platform::XMLParser* parser);
    static std::shared_ptr<VQFAdTracking> initWithXMLAttributes(const platform::XMLAttributes& attributes,
                                                                platform::XMLParser* parser);

    VQFAdTracking() = default;
    ~VQFAdTracking() override;
    VQFAdTracking(const VQFAdTracking&) = delete;
    VQFAdTracking& operator=(const VQFAdTracking&) = delete;

    const std::optional<std::string>& campaignName() const { return campaignName_; }
    const std::optional<std::string>& campaignId() const { return campaignId_; }
    const std::optional<std::string>& adId() const { return adId_; }
    const std::optional<std::string>& position() const { return position_; }
    const std::vector<std::string>& impressionURLStrings() const {
        listReadURLs();
        return impressionURLStrings_;
    }
    const std::vector<std::string>& clickURLStrings() const {
        listReadURLs();
        return clickURLStrings_;
    }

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
    std::optional<std::string> campaignName_;
    std::optional<std::string> campaignId_;
    std::optional<std::string> adId_;
    std::optional<std::string> position_;
    // One URL read from the subtree, in a pooled block of its own, in document order.
    struct ReadURL {
        ReadURL* next;
        std::size_t length;
        bool click;
        char* text() { return reinterpret_cast<char*>(this + 1); }
    };
    // Moves the URLs read into the lists, once; the first reader's thread does it.
    void listReadURLs() const;
    void freeReadURLs() const noexcept;

    mutable ReadURL* readURLs_ = nullptr;
    mutable ReadURL** readURLsEnd_ = &readURLs_;
    mutable std::once_flag listed_;
    mutable bool isListed_ = false; // set under listed_
    mutable std::vector<std::string> impressionURLStrings_;
    mutable std::vector<std::string> clickURLStrings_;
    PeravoParserHandOver handOver_;
};
