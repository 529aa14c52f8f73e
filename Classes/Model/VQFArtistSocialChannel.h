#pragma once

#include "Classes/Model/PeravoParserHandOver.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/XMLParser.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class PeravoSocial;
class VQFArrayXMLData;

// One of an artist's social network accounts, read from an "artistSocialChannel" element: its
// network ("facebook", "twitter"), handle, address, picture and posts, newest first. It reads
// its own subtree and hands the parser back at its end tag.
class VQFArtistSocialChannel : public platform::Archivable,
                               public platform::XMLParserDelegate,
                               public std::enable_shared_from_this<VQFArtistSocialChannel> {
public:
    static constexpr const char* kClassName = "VQFArtistSocialChannel";
    using Posts = std::vector<std::shared_ptr<PeravoSocial>>;

    // Attributes are kept as given, not trimmed.
    static std::shared_ptr<VQFArtistSocialChannel>
    initWithAttributes(const platform::Dictionary& attributes, platform::XMLParser& parser, const std::string& elementName);

    const std::optional<std::string>& channelType() const { return channelType_; }
    const std::optional<std::string>& handle() const { return handle_; }
    const std::optional<std::string>& URL() const { return URL_; }
    const std::optional<std::string>& imageURL() const { return imageURL_; }
    const Posts& posts() const { return posts_; }
    void setPosts(Posts posts) { posts_ = std::move(posts); }

    void parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                               const std::optional<std::string>& namespaceURI, const std::optional<std::string>& qualifiedName,
                               const platform::XMLAttributes& attributes) override;
    void parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                             const std::optional<std::string>& namespaceURI,
                             const std::optional<std::string>& qualifiedName) override;

    // Kept with the page objects that hold it.
    std::string className() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    std::shared_ptr<VQFArrayXMLData> socialPosts_;
    std::optional<std::string> channelType_;
    std::optional<std::string> handle_;
    std::optional<std::string> URL_;
    Posts posts_;
    std::optional<std::string> imageURL_;
    PeravoParserHandOver handOver_;
    std::string elementName_;
};
