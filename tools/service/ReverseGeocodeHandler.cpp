/*
 * Turns a latitude and longitude from the query into JSON naming the closest known place. handle()
 * checks both numbers, loads the place table anew for each valid request and passes its text to
 * reverseReply(), which touches neither exchange nor files. A point with no place in range still
 * gets status 200, with an error member in the body.
 */
#include "tools/service/ReverseGeocodeHandler.h"

#include "platform/foundation/JSONSerialization.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <optional>

namespace service {

namespace {

constexpr const char* kJsonContentType = "application/json; charset=utf-8";

std::optional<double> reverseCoordinate(const ServiceRequest& request, const char* name, double limit) {
    auto text = request.parameter(name);
    // Empty text has to be refused here: strtod would consume nothing, end would equal the text's
    // end, and the value would pass as 0.
    if (!text || text->empty() || text->size() > 32) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text->c_str(), &end);
    // strtod stops at the first character it cannot use, so "12x" leaves end short of the text's
    // end. It also reads "nan" and "inf", which isfinite refuses. The limit itself is allowed: 90
    // passes, 90.1 does not.
    if (end != text->c_str() + text->size() || !std::isfinite(value) || std::fabs(value) > limit) return std::nullopt;
    return value;
}

// Great-circle distance in kilometres.
double reverseDistanceKm(double lat1, double lon1, double lat2, double lon2) {
    constexpr double kRadian = std::numbers::pi / 180;
    const double dLat = (lat2 - lat1) * kRadian, dLon = (lon2 - lon1) * kRadian;
    const double a =
        std::pow(std::sin(dLat / 2), 2) + std::cos(lat1 * kRadian) * std::cos(lat2 * kRadian) * std::pow(std::sin(dLon / 2), 2);
    // Rounding could push the root just above 1 for opposite points, where asin gives NaN. From
    // (0, 0) to (0, 180) a is 1 and the result about 20015 km.
    return 2 * 6371 * std::asin(std::min(1.0, std::sqrt(a)));
}

std::string reverseJson(const platform::Value& value) {
    auto data = platform::JSONSerialization::dataWithJSONObject(value);
    return data ? std::string(data->begin(), data->end()) : std::string("{\"error\":\"Unable to geocode\"}");
}

} // namespace

bool ReverseGeocodeHandler::handles(const ServiceRequest& request) const {
    return request.method == "GET" && request.path == "/reverse";
}

std::string ReverseGeocodeHandler::reverseReply(double latitude, double longitude, const std::string& table) {
    auto places = platform::JSONSerialization::JSONObjectWithData(platform::Data(table.begin(), table.end()));
    const platform::Value* nearest = nullptr;
    double nearestKm = 0;
    if (places && places->isArray())
        for (const auto& place : places->array()) {
            const double km = reverseDistanceKm(latitude, longitude, place["lat"].doubleValue(), place["lon"].doubleValue());
            // Each place is held to its own radius: one 12 km away with radius 10 is skipped,
            // while one 30 km away with radius 50 can win. On a tie the earlier entry stays.
            if (km > place["radius_km"].doubleValue() || (nearest && km >= nearestKm)) continue;
            nearest = &place;
            nearestKm = km;
        }
    if (!nearest) return reverseJson(platform::Dictionary{{"error", platform::Value("Unable to geocode")}});
    const platform::Value& place = *nearest;
    std::string display = place["name"].string();
    for (const char* key : {"state", "country"})
        if (place["address"].contains(key)) display += ", " + place["address"][key].string();
    char lat[32], lon[32];
    // The reply carries the place's own coordinates, not the point asked for, as strings: 52.5
    // becomes "52.5000000".
    std::snprintf(lat, sizeof lat, "%.7f", place["lat"].doubleValue());
    std::snprintf(lon, sizeof lon, "%.7f", place["lon"].doubleValue());
    return reverseJson(platform::Dictionary{{"lat", platform::Value(std::string(lat))},
                                            {"lon", platform::Value(std::string(lon))},
                                            {"name", place["name"]},
                                            {"display_name", platform::Value(display)},
                                            {"address", place["address"]}});
}

void ReverseGeocodeHandler::handle(ServiceExchange& exchange) {
    const ServiceRequest& request = exchange.request();
    const auto lat = reverseCoordinate(request, "lat", 90), lon = reverseCoordinate(request, "lon", 180);
    if (!lat || !lon) {
        // The temporary string behind asBytes() lives until this statement ends, which is enough
        // because respond() sends before it returns.
        exchange.respond(400, kJsonContentType,
                         asBytes(reverseJson(platform::Dictionary{{"error", platform::Value("Invalid coordinates")}})));
        return;
    }
    auto table = fixtures_.file("geocoder/places.json");
    if (!table) {
        exchange.respond(404, kJsonContentType,
                         asBytes(reverseJson(platform::Dictionary{{"error", platform::Value("No place table")}})));
        return;
    }
    exchange.respond(200, kJsonContentType, asBytes(reverseReply(*lat, *lon, *table)));
}

} // namespace service
