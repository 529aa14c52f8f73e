#pragma once

#include "Classes/Model/PeravoItem.h"
#include "Classes/Model/PeravoParserHandOver.h"
#include "Classes/Model/VQDNowPlayingInfo.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/XMLParser.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A music video of an online video service: page URL, texts, thumbnails, publication date,
// duration, views, rating, the provider's ID, and whether the wake phrase must be off while it
// plays. Read from a "video" element (its subtree included), an archive, or link attributes.
// Its now-playing texts are its title and its day; the first thumbnail is the artwork. Made on
// the parsing thread and handed over; nowPlayingInfo on the main thread.
class PeravoVideo : public PeravoItem, public platform::XMLParserDelegate, public VQDNowPlayingInfo {
public:
    static constexpr const char* kClassName = "PeravoVideo";

    static std::shared_ptr<PeravoVideo> initWithAttributes(const platform::Dictionary& attributes, platform::XMLParser* parser);

    std::optional<std::string> itemId() const override { return url_; }
    std::uint64_t itemType() const override { return PeravoDataTypeVideo; }

    const std::optional<std::string>& url() const { return url_; }
    const std::optional<std::string>& title() const { return title_; }
    const std::optional<std::string>& desc() const { return desc_; }
    const std::optional<std::string>& provider() const { return provider_; }
    const std::vector<std::string>& thumbnails() const { return thumbnails_; }
    void setThumbnails(std::vector<std::string> urls) { thumbnails_ = std::move(urls); }
    const std::optional<std::string>& created() const { return created_; }
    // The day of created; none when it is absent or not a date. Kept once found.
    std::optional<platform::Date> createdDate() const;
    std::int64_t duration() const { return duration_; }
    std::int64_t viewCount() const { return viewCount_; }
    float rating() const { return rating_; }
    bool primary() const { return primary_; }
    void setPrimary(bool v) { primary_ = v; }
    const std::optional<std::string>& videoID() const { return videoID_; }
    void setVideoID(std::optional<std::string> v) { videoID_ = std::move(v); }
    bool disableOKQuillo() const { return disableOKQuillo_; }
    // The title (empty when absent) and the day in the medium style as the artist line; with a
    // completion and a thumbnail, the completion gets them again on the main queue with the
    // thumbnail as artwork (without it when it could not be had).
    std::optional<VQDNowPlayingDictionary> nowPlayingInfo(Completion completion) const override;

    void parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                               const std::optional<std::string>& namespaceURI, const std::optional<std::string>& qualifiedName,
                               const platform::XMLAttributes& attributes) override;
    void parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                             const std::optional<std::string>& namespaceURI,
                             const std::optional<std::string>& qualifiedName) override;

    std::string className() const override { return kClassName; }
    std::vector<std::string> classHierarchy() const override { return {kClassName, PeravoItem::kClassName, "NSObject"}; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    std::optional<std::string> url_, title_, desc_, provider_, created_, videoID_;
    std::vector<std::string> thumbnails_;
    mutable std::optional<platform::Date> createdDate_;
    std::int64_t duration_ = 0;
    std::int64_t viewCount_ = 0;
    float rating_ = 0;
    bool primary_ = false;
    bool disableOKQuillo_ = false;
    PeravoParserHandOver handOver_;
};
