/*
 * Posts a list of partner IDs as an XML body and turns the XML reply into tracks lined up with
 * those IDs. The constructor prepares the whole request; when a response is in, the operation
 * parses it with itself as the delegate. Tracks are collected as their elements open, and the
 * closing "tracks" element starts the matching, so a reply that breaks off before that tag leaves
 * every slot null.
 */
#include "PlayerSDK/VQDReverseLookupIDsGrabberOperation.h"

#include "Classes/Model/PeravoTrack.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "platform/foundation/XMLParser.h"

#include <libxml/entities.h>

namespace {

// Partner IDs and types come from other services: escape them so they cannot break the body.
std::string escaped(const std::string& value) {
    // libxml2 allocates the encoded text, so it is copied and then released with xmlFree. Double
    // quotes are replaced as well as ampersands and angle brackets, which matters because the
    // values are placed inside quoted attributes.
    xmlChar* encoded = xmlEncodeSpecialChars(nullptr, reinterpret_cast<const xmlChar*>(value.c_str()));
    if (!encoded) return {};
    std::string result(reinterpret_cast<const char*>(encoded));
    xmlFree(encoded);
    return result;
}

} // namespace

VQDReverseLookupIDsGrabberOperation::VQDReverseLookupIDsGrabberOperation(std::vector<std::string> ids, std::string idType)
    : VQDGrabberOperation(requestURL()), matchedTracks_(ids.size()), ids_(std::move(ids)), idType_(std::move(idType)) {
    // Reads the members, since the parameters have been moved from by now.
    const std::string body = requestBody(ids_, idType_);
    setPostBody(platform::Data(body.begin(), body.end()), {{"Content-Type", "application/xml"}});
}

std::shared_ptr<VQDReverseLookupIDsGrabberOperation>
VQDReverseLookupIDsGrabberOperation::initWithIDs(std::vector<std::string> ids, std::string idType) {
    return std::make_shared<VQDReverseLookupIDsGrabberOperation>(std::move(ids), std::move(idType));
}

std::string VQDReverseLookupIDsGrabberOperation::requestBody(const std::vector<std::string>& ids, const std::string& idType) {
    std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><corvane><ids type=\"" + escaped(idType) + "\">";
    for (const auto& id : ids) body += "<id id=\"" + escaped(id) + "\" />";
    return body + "</ids></corvane>";
}

std::string VQDReverseLookupIDsGrabberOperation::requestURL() {
    return VQDPlayerCoordinator::apiMethodURLString("getTracksFromPartnerIds");
}

void VQDReverseLookupIDsGrabberOperation::processNetworkResponseData() {
    if (!responseData_ || operationFailed()) return;
    platform::XMLParser parser(*responseData_);
    // The parser gets a shared pointer to this object, so the operation has to be owned by a
    // shared_ptr, as initWithIDs arranges.
    parser.setDelegate(std::dynamic_pointer_cast<VQDReverseLookupIDsGrabberOperation>(shared_from_this()));
    (void)parser.parse(); // a broken reply keeps what matched before the break
}

void VQDReverseLookupIDsGrabberOperation::parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                                                                const std::optional<std::string>&,
                                                                const std::optional<std::string>&,
                                                                const platform::XMLAttributes& attributes) {
    if (elementName != "track") return;
    if (auto track = PeravoTrack::initWithAttributes(attributes, std::nullopt, &parser)) tracksProcessed_.push_back(track);
}

void VQDReverseLookupIDsGrabberOperation::parserDidEndElement(platform::XMLParser&, const std::string& elementName,
                                                              const std::optional<std::string>&,
                                                              const std::optional<std::string>&) {
    if (elementName == "tracks") matchProcessedTracks();
}

void VQDReverseLookupIDsGrabberOperation::matchProcessedTracks() {
    bool exists = false;
    const auto type = VQDPlayerCoordinator::playerTypeFromString(idType_, &exists);
    // An ID type that names no known player leaves all slots null.
    if (!exists) return;
    for (const auto& track : tracksProcessed_) {
        const std::string id = track->attributeValueForPlayerType(type, "id");
        // An empty ID would otherwise match an empty entry in the request.
        if (id.empty()) continue;
        // The scan does not stop at the first hit, so repeated IDs are all filled: for the IDs 7,
        // 9, 7 a track with ID 7 goes into slots 0 and 2. If two tracks carry the same ID, the
        // later one stays.
        for (std::size_t i = 0; i < ids_.size(); ++i)
            if (ids_[i] == id) matchedTracks_[i] = track;
    }
}
