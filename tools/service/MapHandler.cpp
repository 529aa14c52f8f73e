/*
 * Answers the map's three GET methods from XML fixtures. Places and filters go out whole apart
 * from the service address, while markers are parsed and narrowed by genre and region first.
 * handle() expects a request that handles() accepted, and treats a method that is neither markers
 * nor places as filters.
 */
#include "tools/service/MapHandler.h"

#include "tools/service/ListHandler.h"
#include "tools/service/ServiceRouter.h"
#include "tools/service/ServiceXml.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <sstream>

namespace service {

namespace {

// The whole text has to be a finite number: "12abc", "nan" and "inf" count as absent, just like a
// missing parameter.
std::optional<double> mapParameterNumber(const ServiceRequest& request, const char* name) {
    auto text = request.parameter(name);
    if (!text || text->empty() || text->size() > 32) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text->c_str(), &end);
    if (end != text->c_str() + text->size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The text is copied into the string before the buffer that owns it is freed.
std::string mapNodeText(xmlDoc* document, xmlNode* node) {
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlNodeDump(buffer, document, node, 0, 0);
    std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer)), static_cast<std::size_t>(xmlBufferLength(buffer)));
    xmlBufferFree(buffer);
    return text;
}

} // namespace

bool MapHandler::handles(const ServiceRequest& request) const {
    if (request.method != "GET" || (request.path != "/v2/" && request.path != "/v2")) return false;
    const auto method = request.parameter("method");
    return method && (*method == "getMapMarkers" || *method == "getMapPlaces" || *method == "getMapFilters");
}

// Genres come as a comma-separated list, so "rock,jazz" keeps markers of either one and "all"
// keeps every genre. Without a filter the set is empty and no marker passes.
std::string MapHandler::markersDocument(const std::string& fixture, const ServiceRequest& request) {
    std::set<std::string> filters;
    std::stringstream names(request.parameter("filter").value_or(""));
    for (std::string name; std::getline(names, name, ',');) filters.insert(name);
    const auto lat = mapParameterNumber(request, "lat"), lon = mapParameterNumber(request, "lon");
    const auto latSpan = mapParameterNumber(request, "lat_span"), lonSpan = mapParameterNumber(request, "lon_span");
    // The region applies only when all four numbers are usable; if one is missing or malformed,
    // markers are chosen by genre alone.
    const bool inRegionOnly = lat && lon && latSpan && lonSpan;

    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<corvane><map_markers>\n";
    auto document = parseXml(fixture);
    // A fixture that does not parse leaves root null, and the answer is then a well-formed
    // document without markers.
    xmlNode* root = document ? xmlDocGetRootElement(document.get()) : nullptr;
    for (xmlNode* node = root ? root->children : nullptr; node; node = node->next) {
        if (!isXmlElement(node, "map_marker")) continue;
        if (!filters.count("all") && !filters.count(xmlAttribute(node, "genre"))) continue;
        if (inRegionOnly) {
            const double mLat = std::strtod(xmlAttribute(node, "lat").c_str(), nullptr);
            const double mLon = std::strtod(xmlAttribute(node, "lon").c_str(), nullptr);
            // Spans are full widths around the centre, hence the halving: lat 50 with lat_span 4
            // keeps 48 to 52, both ends included.
            if (std::fabs(mLat - *lat) > *latSpan / 2 || std::fabs(mLon - *lon) > *lonSpan / 2) continue;
        }
        out += "  " + mapNodeText(document.get(), node) + "\n";
    }
    return withServiceAddress(out + "</map_markers></corvane>\n", request);
}

void MapHandler::handle(ServiceExchange& exchange) {
    const ServiceRequest& request = exchange.request();
    const std::string method = *request.parameter("method");
    const std::string file = method == "getMapMarkers"  ? "map/markers.xml"
                             : method == "getMapPlaces" ? "map/places.xml"
                                                        : "map/filters.xml";
    auto fixture = fixtures_.file(file);
    if (!fixture) {
        exchange.respond(404, kXmlContentType, asBytes(errorDocument("No map data")));
        return;
    }
    // markersDocument() fills in the service address itself, so only the other two documents need
    // it done here.
    const std::string body =
        method == "getMapMarkers" ? markersDocument(*fixture, request) : withServiceAddress(*fixture, request);
    exchange.respond(200, kXmlContentType, asBytes(body));
}

} // namespace service
