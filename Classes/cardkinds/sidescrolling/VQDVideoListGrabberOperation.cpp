/*
 * Builds a video request for a track or an artist and turns the XML answer into an item list. The
 * factories put the encoded identifier into the URL; when data has arrived,
 * processNetworkResponseData parses it with this object as the delegate. The start of the "videos"
 * element creates the array parser, whose result is read once parsing has succeeded.
 */
#include "Classes/cardkinds/sidescrolling/VQDVideoListGrabberOperation.h"

#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/VQFArrayXMLData.h"
#include "Classes/net/VQServerHosts.h"

#include <cctype>

namespace {
// RFC 3986: everything but the unreserved characters is percent-encoded.
std::string encoded(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The bytes are taken as unsigned, so values from 0x80 up are valid for isalnum and give table
    // indexes from 0 to 15. For example "/" is 0x2F: 2 and 15 pick "2" and "F", giving "%2F".
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string videosURL(const char* parameter, const std::string& id) {
    // Only the identifier is encoded; the parameter name goes in as it is and must be a plain
    // literal.
    return VQServerHosts::apiMethodURL(std::string("getVideos&") + parameter + "=" + encoded(id));
}
} // namespace

std::shared_ptr<VQDVideoListGrabberOperation> VQDVideoListGrabberOperation::initWithTrackID(const std::string& trackID) {
    return std::make_shared<VQDVideoListGrabberOperation>(videosURL("track_id", trackID));
}

std::shared_ptr<VQDVideoListGrabberOperation> VQDVideoListGrabberOperation::initWithArtistID(const std::string& artistID) {
    return std::make_shared<VQDVideoListGrabberOperation>(videosURL("artist_id", artistID));
}

void VQDVideoListGrabberOperation::processNetworkResponseData() {
    // Both results are cleared first, so an empty or damaged answer leaves no videos from an
    // earlier one.
    videos_.reset();
    arrayParser_.reset();
    if (!responseData_ || responseData_->empty()) return;
    platform::XMLParser parser(*responseData_);
    // shared_from_this requires a shared pointer to own the operation, as both factories ensure.
    parser.setDelegate(std::dynamic_pointer_cast<VQDVideoListGrabberOperation>(shared_from_this()));
    const bool ok = parser.parse();
    // A document that breaks off after "videos" has an array parser but still yields no videos.
    if (!ok || !arrayParser_) return;
    const VQFArrayData data = arrayParser_->arrayData();
    if (const auto* list = std::get_if<std::shared_ptr<PeravoItemList>>(&data)) videos_ = *list;
}

void VQDVideoListGrabberOperation::parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                                                         const std::optional<std::string>&, const std::optional<std::string>&,
                                                         const platform::XMLAttributes& attributes) {
    if (elementName == "videos")
        arrayParser_ = VQFArrayXMLData::initWithXMLElementName(elementName, attributes.dictionary(), parser);
}
