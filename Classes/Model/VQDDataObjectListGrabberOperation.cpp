/*
 * Requests a list of data objects for a track, artist or album and reads the XML answer into
 * dataObjectList_. The operation is its own parser delegate: processNetworkResponseData starts the
 * parser, which calls back parserDidStartElement, and that creates the list.
 */
#include "Classes/Model/VQDDataObjectListGrabberOperation.h"

#include "Classes/Model/PeravoItem.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/net/VQServerHosts.h"
#include "library/VQFoundation/NSString+VQF.h"

std::shared_ptr<VQDDataObjectListGrabberOperation>
VQDDataObjectListGrabberOperation::initWithMethodName(const std::string& methodName, const PeravoItem& item, long position,
                                                      long length) {
    // The item type picks the parameter name; other types give null, which callers must expect. A
    // track with ID 7, position 10 and length 5 ends in "&track_id=7&position=10&length=5".
    // Joining with '&' relies on apiMethodURL returning an address that already has a query.
    const char* parameter = nullptr;
    switch (item.itemType()) {
    case PeravoDataTypeTrack: parameter = "track_id"; break;
    case PeravoDataTypeArtist: parameter = "artist_id"; break;
    case PeravoDataTypeAlbum: parameter = "album_id"; break;
    default: return nullptr;
    }
    // Server values are encoded so that an ID cannot add or change parameters.
    std::string url = VQServerHosts::apiMethodURL(stringByURLEncoding(methodName)) + "&" + parameter + "=" +
                      stringByURLEncoding(item.itemId().value_or("")) + "&position=" + std::to_string(position) +
                      "&length=" + std::to_string(length);
    return initWithURL(url);
}

std::shared_ptr<VQDDataObjectListGrabberOperation> VQDDataObjectListGrabberOperation::initWithURL(const std::string& url) {
    return std::make_shared<VQDDataObjectListGrabberOperation>(url);
}

void VQDDataObjectListGrabberOperation::processNetworkResponseData() {
    // Cleared first, so a list from an earlier response cannot pass for the result of this one.
    dataObjectList_.reset();
    platform::XMLParser parser(responseData_.value_or(platform::Data()));
    // shared_from_this needs an operation owned by a shared_ptr, as initWithURL creates it.
    parser.setDelegate(std::dynamic_pointer_cast<VQDDataObjectListGrabberOperation>(shared_from_this()));
    // The list can exist before a later syntax error is met, so a failed parse discards it.
    if (!parser.parse()) dataObjectList_.reset();
}

void VQDDataObjectListGrabberOperation::parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                                                              const std::optional<std::string>&,
                                                              const std::optional<std::string>&,
                                                              const platform::XMLAttributes& attributes) {
    if (elementName == "image_list" || elementName == "album_list" || elementName == "video_list" ||
        elementName == "artist_list" || elementName == "track_list")
        dataObjectList_ = VQFDataObjectList::initWithAttributes(attributes.dictionary(), parser, elementName);
}
