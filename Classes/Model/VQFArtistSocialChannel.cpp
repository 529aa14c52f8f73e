/*
 * Builds a channel from the attributes of its start tag, then receives the parser's callbacks
 * until the matching end tag. A "social_posts" child gets its own reader, which is kept in
 * socialPosts_ and read only when the channel itself ends; the posts are then filtered, sorted and
 * stored, and the parser is given back. Archiving is a separate path that touches neither parser
 * nor reader.
 */
#include "Classes/Model/VQFArtistSocialChannel.h"

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/Model/PeravoSocial.h"
#include "Classes/Model/VQFArrayXMLData.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <algorithm>

using namespace std::string_view_literals;

namespace {
// The value is never read; initialising it is what registers the class, under the same name that
// className() returns.
const bool kVQFArtistSocialChannelRegistered =
    platform::ArchivableRegistry::registerClass<VQFArtistSocialChannel>(VQFArtistSocialChannel::kClassName);
} // namespace

std::shared_ptr<VQFArtistSocialChannel> VQFArtistSocialChannel::initWithAttributes(const platform::Dictionary& attributes,
                                                                                   platform::XMLParser& parser,
                                                                                   const std::string& elementName) {
    auto channel = std::make_shared<VQFArtistSocialChannel>();
    channel->channelType_ = attributeText(attributes, "type");
    channel->handle_ = attributeText(attributes, "title");
    channel->URL_ = attributeText(attributes, "url");
    channel->imageURL_ = attributeText(attributes, "image");
    channel->elementName_ = elementName;
    // Comes after the fields are filled, since the end tag is recognised by comparing it with
    // elementName_.
    channel->handOver_.take(parser, channel);
    return channel;
}

void VQFArtistSocialChannel::parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                                                   const std::optional<std::string>&,
                                                   const std::optional<std::string>& qualifiedName,
                                                   const platform::XMLAttributes& attributes) {
    const std::string& name = PeravoParserHandOver::elementName(elementName, qualifiedName);
    // Other children are ignored. A second "social_posts" would replace the first reader, so only
    // the last one supplies posts.
    if (name == "social_posts"sv) socialPosts_ = VQFArrayXMLData::initWithXMLElementName(name, attributes.dictionary(), parser);
}

void VQFArtistSocialChannel::parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                                                 const std::optional<std::string>&,
                                                 const std::optional<std::string>& qualifiedName) {
    // End tags of other elements also arrive here and must not finish the channel.
    if (PeravoParserHandOver::elementName(elementName, qualifiedName) != elementName_) return;
    // Clearing first means a channel without a "social_posts" child ends with an empty list.
    posts_.clear();
    if (socialPosts_) {
        // The result is held in a named local because the pointer taken from it below must stay
        // valid for the whole loop.
        const VQFArrayData posts = socialPosts_->arrayData();
        // The pointer is null when the reader holds nothing or an item list, and posts_ then stays
        // empty. The cast in the loop drops null entries and objects of other classes.
        if (const auto* items = std::get_if<std::vector<std::shared_ptr<platform::Archivable>>>(&posts))
            for (const auto& item : *items)
                if (auto post = std::dynamic_pointer_cast<PeravoSocial>(item)) posts_.push_back(std::move(post));
    }
    // Newest first; posts without a date last.
    std::stable_sort(posts_.begin(), posts_.end(), [](const auto& a, const auto& b) {
        // A missing date counts as the distant past: posts dated none, May, June come out as June,
        // May, none. The sort is stable, so posts with equal dates keep their document order.
        return a->postedDate().value_or(platform::Date::distantPast()) > b->postedDate().value_or(platform::Date::distantPast());
    });
    // The posts are already in posts_, so the reader is no longer needed.
    socialPosts_.reset();
    // The counterpart of the take in initWithAttributes.
    handOver_.giveBack(parser);
}

// The four text keys match the XML attribute names, so "title" holds the handle. elementName_ and
// the reader serve parsing only and are not archived.
void VQFArtistSocialChannel::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeString(channelType_, "type");
    coder.encodeString(handle_, "title");
    coder.encodeString(URL_, "url");
    coder.encodeString(imageURL_, "image");
    coder.encodeObject(platform::ArchiveNode::fromObjects(posts_), "posts");
}

void VQFArtistSocialChannel::initWithCoder(platform::KeyedUnarchiver& coder) {
    channelType_ = coder.decodeString("type");
    handle_ = coder.decodeString("title");
    URL_ = coder.decodeString("url");
    imageURL_ = coder.decodeString("image");
    // Without a decodable "posts" entry the list is empty. The archived order is kept as it is,
    // with no new sort.
    posts_ = coder.decodeArrayOfObjectsOfClass<PeravoSocial>("posts").value_or(Posts{});
}
