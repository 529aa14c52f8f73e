#include "tools/service/ItemHandler.h"

#include "tools/service/ListHandler.h"
#include "tools/service/ServiceRouter.h"

namespace service {

namespace {

struct ItemMethod {
    const char* method;
    const char* idParameter;
    const char* filePrefix;
};

constexpr ItemMethod kItemMethods[] = {
    {"getArtist", "artist_id", "artist_"},
    {"getAlbum", "album_id", "album_"},
    {"getArtistMembers", "artist_id", "members_"},
    {"getTrack", "track_id", "track_"},
};

const ItemMethod* itemMethod(const ServiceRequest& request) {
    if (request.method != "GET" || (request.path != "/v2/" && request.path != "/v2")) return nullptr;
    const auto method = request.parameter("method");
    if (!method) return nullptr;
    for (const ItemMethod& item : kItemMethods)
        if (*method == item.method) return &item;
    return nullptr;
}

bool isPlainID(const std::string& id) {
    return !id.empty() && id.size() <= 64 &&
           id.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") == std::string::npos;
}

} // namespace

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
    if (!document) {
        exchange.respond(404, kXmlContentType, asBytes(errorDocument("No such item")));
        return;
    }
    exchange.respond(200, kXmlContentType, asBytes(withServiceAddress(*document, request)));
}

} // namespace service
