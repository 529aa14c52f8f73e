/*
 * Answers GET requests for a single item by looking its method up in a fixed table, whose row
 * gives the ID parameter, the file prefix and the fallback element. handles() and handle() make
 * the same lookup, so handle() must only be given a request that handles() accepted. A plain ID is
 * tried first as a file of its own, then, where the row allows it, as an element cut out of the
 * catalogue.
 */
#include "tools/service/ItemHandler.h"

#include "tools/service/ListHandler.h"
#include "tools/service/ServiceError.h"
#include "tools/service/ServiceRouter.h"

namespace service {

namespace {

struct ItemMethod {
    const char* method;
    const char* idParameter;
    const char* filePrefix;
    const char* catalogueElement; // the kind's element in the catalogue, or null
};

constexpr ItemMethod kItemMethods[] = {
    {"getArtist", "artist_id", "artist_", "artist"},
    {"getAlbum", "album_id", "album_", "album"},
    {"getArtistMembers", "artist_id", "members_", nullptr},
    {"getTrack", "track_id", "track_", "track"},
};

const ItemMethod* itemMethod(const ServiceRequest& request) {
    if (request.method != "GET" || (request.path != "/v2/" && request.path != "/v2")) return nullptr;
    const auto method = request.parameter("method");
    if (!method) return nullptr;
    for (const ItemMethod& item : kItemMethods)
        if (*method == item.method) return &item;
    return nullptr;
}

// The ID becomes part of a file name and of a search key, so dots, slashes and quotes are refused,
// as are an empty ID and one above 64 characters.
bool isPlainID(const std::string& id) {
    return !id.empty() && id.size() <= 64 &&
           id.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") == std::string::npos;
}

} // namespace

platform::Result<std::string> ItemHandler::catalogueItem(const std::string& element, const std::string& id) const {
    auto catalogue = fixtures_.file("catalogue/" + element + "s.xml");
    if (!catalogue) return catalogue.error();
    // The catalogue's elements of a kind start a line each, none inside another: an element is
    // its start tag alone or runs to its own end tag.
    const std::string key = "<" + element + " " + element + "_id=\"" + id + "\"";
    // This is a plain text search, so the ID has to be the element's first attribute, one space
    // after its name. The key ends with the closing quote, which keeps ID 7 from matching 70.
    const auto at = catalogue->find(key);
    if (at == std::string::npos) return serviceError(ServiceErrorCode::MissingFixture, "no " + element + " " + id);
    const auto tagEnd = catalogue->find('>', at);
    if (tagEnd == std::string::npos) return serviceError(ServiceErrorCode::MissingFixture, "no whole " + element + " " + id);
    std::size_t end = tagEnd + 1;
    // A slash just before the bracket means the element has no children and ends there. Otherwise
    // the cut runs through the next end tag of that name.
    if ((*catalogue)[tagEnd - 1] != '/') {
        const std::string close = "</" + element + ">";
        const auto closing = catalogue->find(close, tagEnd);
        if (closing == std::string::npos) return serviceError(ServiceErrorCode::MissingFixture, "no whole " + element + " " + id);
        end = closing + close.size();
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<corvane>\n  " + catalogue->substr(at, end - at) + "\n</corvane>\n";
}

bool ItemHandler::handles(const ServiceRequest& request) const { return itemMethod(request) != nullptr; }

void ItemHandler::handle(ServiceExchange& exchange) {
    const ServiceRequest& request = exchange.request();
    const ItemMethod* method = itemMethod(request);
    const auto id = request.parameter(method->idParameter);
    if (!id || !isPlainID(*id)) {
        exchange.respond(404, kXmlContentType, asBytes(errorDocument("No such item")));
        return;
    }
    auto document = fixtures_.file(std::string("items/") + method->filePrefix + *id + ".xml");
    // An artist, album or track without a file of its own answers its element of the catalogue.
    if (!document && method->catalogueElement) document = catalogueItem(method->catalogueElement, *id);
    // getArtistMembers has no catalogue element, so a missing members file ends here, as does a
    // failed catalogue lookup.
    if (!document) {
        exchange.respond(404, kXmlContentType, asBytes(errorDocument("No such item")));
        return;
    }
    exchange.respond(200, kXmlContentType, asBytes(withServiceAddress(*document, request)));
}

} // namespace service
