/*
 * Answers the two station methods from fixture files, with status 200 even when nothing is found.
 * handle() checks the ID before it becomes part of a file name, then reads either the station's
 * document or the next playlist in its rotation.
 */
#include "tools/service/StationHandler.h"

#include "tools/service/ListHandler.h"

namespace service {

namespace {

constexpr const char* kEmptyStationResult = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><corvane/>";

} // namespace

bool StationHandler::handles(const ServiceRequest& request) const {
    if (request.path != "/v2/" && request.path != "/v2") return false;
    const auto method = request.parameter("method");
    return method == "getStationInformation" || method == "getStationPlaylist";
}

// The permitted characters leave out '/' and '.', so an ID cannot lead a fixture path into another
// directory.
bool StationHandler::isStationID(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (unsigned char c : id)
        if (!std::isalnum(c) && c != '-' && c != '_') return false;
    return true;
}

// With two playlist files, calls give 1, 2, 1, 2: turn 3 finds no file, sets the count back to 1
// and serves the first. The lock covers the counter and is released while files are read.
std::string StationHandler::nextPlaylist(const std::string& id) {
    int turn = 0;
    {
        std::lock_guard lock(mutex_);
        turn = ++served_[id];
    }
    auto document = fixtures_.file("stations/" + id + "-playlist-" + std::to_string(turn) + ".xml");
    if (!document && turn > 1) {
        // Past the last playlist: start again with the first.
        {
            std::lock_guard lock(mutex_);
            served_[id] = 1;
        }
        document = fixtures_.file("stations/" + id + "-playlist-1.xml");
    }
    return document ? *document : kEmptyStationResult;
}

void StationHandler::handle(ServiceExchange& exchange) {
    const auto& request = exchange.request();
    const std::string id = request.parameter("station_id").value_or("");
    std::string document = kEmptyStationResult;
    if (isStationID(id)) {
        if (request.parameter("method") == "getStationPlaylist") {
            document = nextPlaylist(id);
        } else if (auto info = fixtures_.file("stations/" + id + ".xml")) {
            document = *info;
        }
    }
    exchange.respond(200, kXmlContentType, asBytes(withServiceAddress(document, request)));
}

} // namespace service
