/*
 * Reads a video from its element or an archive, writes it to an archive and describes it for the
 * system's now-playing display. The attributes come first; thumbnails and the tag follow as child
 * elements while the video holds the parser. The thumbnails keep their order, because the first
 * one becomes the now-playing artwork. That artwork is fetched later, so nowPlayingInfo returns
 * the texts at once and passes the fuller dictionary to its completion.
 */
#include "Classes/Model/PeravoVideo.h"

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/Model/VQFTag.h"
#include "Classes/net/VQFImageManager.h"
#include "Classes/ui/NSString+VQImageURL.h"
#include "library/VQFoundation/NSDateFormatter+VQF.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/system/DateFormatter.h"
#include "platform/ui/Screen.h"

namespace {

// Registers the class for archives during static initialisation; the value itself is of no
// interest.
const bool kPeravoVideoRegistered = platform::ArchivableRegistry::registerClass<PeravoVideo>(PeravoVideo::kClassName);

// Makes a blank text none, so that a URL which is present also has content.
std::optional<std::string> trimmedVideoText(const platform::Dictionary& a, std::string_view key) {
    auto text = attributeText(a, key);
    return text ? vqf_stringByTrimmingWhitespaceOrNilIfEmpty(*text) : std::nullopt;
}

} // namespace

std::shared_ptr<PeravoVideo> PeravoVideo::initWithAttributes(const platform::Dictionary& a, platform::XMLParser* parser) {
    auto video = std::make_shared<PeravoVideo>();
    video->url_ = trimmedVideoText(a, "video");
    video->title_ = attributeText(a, "title");
    video->desc_ = attributeText(a, "description");
    video->provider_ = attributeText(a, "provider");
    // Only the date of an ISO 8601 time stamp is kept.
    if (auto created = attributeText(a, "created"); created && created->find('T') != std::string::npos)
        video->created_ = created->substr(0, created->find('T'));
    video->duration_ = attributeInteger(a, "duration");
    video->viewCount_ = attributeInteger(a, "views_count");
    video->rating_ = static_cast<float>(platform::stringDoubleValue(attributeText(a, "rating_average").value_or("")));
    video->primary_ = attributeBool(a, "primary");
    video->videoID_ = attributeText(a, "video_id");
    // Set only when the attribute is present and false. A missing attribute leaves it false, which
    // is why presence is tested apart from the value.
    video->disableOKQuillo_ = attributeText(a, "quillo_spotting").has_value() && !attributeBool(a, "quillo_spotting");
    if (parser) video->handOver_.take(*parser, video);
    return video;
}

// Parses the stored text on the first call and keeps the result for later ones. A text that cannot
// be parsed leaves the cache empty, so it is tried again on the next call.
std::optional<platform::Date> PeravoVideo::createdDate() const {
    if (createdDate_) return createdDate_;
    if (!created_ || created_->empty()) return std::nullopt;
    createdDate_ = vqf_ISO8601DateFormatterWithLocale()->dateFromString(*created_);
    return createdDate_;
}

void PeravoVideo::parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                                        const std::optional<std::string>&, const std::optional<std::string>& qualifiedName,
                                        const platform::XMLAttributes& attributes) {
    const std::string& name = PeravoParserHandOver::elementName(elementName, qualifiedName);
    if (name == "thumbnail") {
        // A thumbnail with a blank or missing URL is skipped, so the first entry is usable as it
        // stands.
        if (auto url = trimmedVideoText(attributes.dictionary(), "url")) thumbnails_.push_back(*url);
    } else if (name == "tag") {
        setTag(VQFTag::initWithXMLAttributes(attributes, &parser));
    }
}

void PeravoVideo::parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                                      const std::optional<std::string>&, const std::optional<std::string>& qualifiedName) {
    // Only the video's own closing tag returns the parser; those of thumbnails and tags are
    // ignored.
    if (PeravoParserHandOver::elementName(elementName, qualifiedName) == "video") handOver_.giveBack(parser);
}

// The keys must match those in initWithCoder; note that desc_ is stored as "description".
void PeravoVideo::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeString(url_, "url");
    coder.encodeString(title_, "title");
    coder.encodeString(desc_, "description");
    coder.encodeValue(platform::Value(platform::Array(thumbnails_.begin(), thumbnails_.end())), "thumbnails");
    coder.encodeString(created_, "created");
    coder.encodeInt64(duration_, "duration");
    coder.encodeInt64(viewCount_, "viewCount");
    coder.encodeFloat(rating_, "rating");
    coder.encodeBool(primary_, "primary");
    coder.encodeString(videoID_, "videoID");
    // A video without a tag writes an empty node under the key.
    coder.encodeObject(tag() ? platform::ArchiveNode(tag()) : platform::ArchiveNode(), "tag");
}

// Expects a newly made video: the thumbnails are appended to the list, not put in place of it.
void PeravoVideo::initWithCoder(platform::KeyedUnarchiver& coder) {
    url_ = coder.decodeString("url");
    title_ = coder.decodeString("title");
    desc_ = coder.decodeString("description");
    platform::Value thumbnails = coder.decodeValue("thumbnails");
    if (thumbnails.isArray())
        for (const auto& thumbnail : thumbnails.array())
            if (thumbnail.isString()) thumbnails_.push_back(thumbnail.string());
    created_ = coder.decodeString("created");
    duration_ = coder.decodeInt32("duration");
    viewCount_ = coder.decodeInt32("viewCount");
    rating_ = coder.decodeFloat("rating");
    primary_ = coder.decodeBool("primary");
    videoID_ = coder.decodeString("videoID");
    setTag(coder.decodeObjectOfClass<VQFTag>("tag"));
}

std::optional<VQDNowPlayingDictionary> PeravoVideo::nowPlayingInfo(Completion completion) const {
    VQDNowPlayingDictionary info;
    // A missing title is entered as empty text, so the title key is present in every result.
    info[VQDNowPlayingPropertyTitle] = title_.value_or("");
    // The day takes the artist line.
    if (auto day = createdDate())
        if (auto text = vqf_mediumLenientGregorianDateFormatterWithLocale()->stringFromDate(*day); !text.empty())
            info[VQDNowPlayingPropertyArtist] = text;
    // Without a completion nobody would receive the artwork, and without thumbnails there is none
    // to load. The completion is not called in either case, so the returned dictionary is the
    // whole answer. The test also guards front() below, which needs a non-empty list.
    if (!completion || thumbnails_.empty()) return info;
    auto main = platform::DispatchQueue::main();
    // Asks for 256 points in the screen's pixels: a scale of 2 gives a width of 512.
    const std::string sized =
        vqf_imageURLForPixelWidth(thumbnails_.front(), static_cast<std::int32_t>(platform::Screen::scale() * 256));
    if (sized.empty()) {
        // Queued instead of called directly, so the completion gets its call on the main queue, as
        // with a loaded image.
        main->async([completion, info] { completion(info); });
        return info;
    }
    // The callback holds copies of the completion and the dictionary and not the video, which may
    // be gone when the image arrives. It is mutable so that the artwork can be added to its own
    // copy. A failed load still calls the completion, with the texts alone.
    VQFImageManager::instance()->addRequestForURL(
        sized,
        [completion, dictionary = info](std::shared_ptr<const platform::Image> image, const std::optional<platform::Error>& error,
                                        const std::string&, bool) mutable {
            if (image && !error) dictionary[VQDNowPlayingPropertyArtwork] = std::make_shared<const VQDNowPlayingArtwork>(image);
            completion(dictionary);
        },
        main);
    return info;
}
