/*
 * Answers place searches from a JSON table by comparing whole names after trimming and
 * lower-casing. The handler checks the text and the limit, loads the table, and leaves matching
 * and serialising to searchReply, which needs no handler state. Both the request text and the
 * table's names pass through searchKey, so the two sides stay comparable.
 */
#include "tools/service/PlaceSearchHandler.h"

#include "platform/foundation/JSONSerialization.h"

#include <algorithm>
#include <cctype>

namespace service {

namespace {

constexpr const char* kJsonContentType = "application/json; charset=utf-8";

// "  Paris\t" becomes "paris", and text made of blanks alone becomes "". The cast to unsigned char
// is needed because tolower is undefined for negative values other than EOF.
std::string searchKey(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    std::string key = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

std::string searchJson(const platform::Value& value) {
    auto data = platform::JSONSerialization::dataWithJSONObject(value);
    return data ? std::string(data->begin(), data->end()) : std::string("[]");
}

void searchRefuse(ServiceExchange& exchange, int status, const char* message) {
    exchange.respond(status, kJsonContentType, asBytes(searchJson(platform::Dictionary{{"error", platform::Value(message)}})));
}

} // namespace

bool PlaceSearchHandler::handles(const ServiceRequest& request) const {
    return request.method == "GET" && request.path == "/search";
}

// An unreadable table, or one that is not a list, gives "[]" just as an unknown text does.
std::string PlaceSearchHandler::searchReply(const std::string& text, long limit, const std::string& table) {
    auto places = platform::JSONSerialization::JSONObjectWithData(platform::Data(table.begin(), table.end()));
    const std::string key = searchKey(text);
    platform::Array found;
    if (places && places->isArray() && !key.empty())
        for (const auto& place : places->array()) {
            // Testing before the match keeps the reply within the limit, and table order decides
            // which places make it.
            if (static_cast<long>(found.size()) >= limit) break;
            const auto& names = place["names"];
            if (!names.isArray()) continue;
            // One equal name is enough, but it must be equal as a whole: "york" does not find "New
            // York".
            const bool named = std::any_of(names.array().begin(), names.array().end(), [&](const platform::Value& name) {
                return name.isString() && searchKey(name.string()) == key;
            });
            if (!named) continue;
            // The names serve matching and are left out of the reply; they are erased from a copy,
            // as the table entry is const.
            platform::Dictionary entry = place.dictionary();
            entry.erase("names");
            found.push_back(platform::Value(std::move(entry)));
        }
    return searchJson(platform::Value(std::move(found)));
}

void PlaceSearchHandler::handle(ServiceExchange& exchange) {
    const ServiceRequest& request = exchange.request();
    const auto text = request.parameter("q");
    // The length is taken from the raw text, surrounding blanks included: 256 bytes pass, 257 do
    // not.
    if (!text || searchKey(*text).empty() || text->size() > kMaximumQueryLength)
        return searchRefuse(exchange, 400, "Nothing to search");
    long limit = kMaximumLimit;
    if (auto given = request.parameter("limit")) {
        // At most two digits reach stol, so it cannot throw or overflow. "-1" and "100" fail here,
        // "05" means 5, and "0" and "11" fail the range test below.
        if (given->empty() || given->size() > 2 || !std::all_of(given->begin(), given->end(), ::isdigit))
            return searchRefuse(exchange, 400, "Bad limit");
        limit = std::stol(*given);
        if (limit < 1 || limit > kMaximumLimit) return searchRefuse(exchange, 400, "Bad limit");
    }
    auto table = fixtures_.file("geocoder/search.json");
    if (!table) return searchRefuse(exchange, 404, "No place table");
    exchange.respond(200, kJsonContentType, asBytes(searchReply(*text, limit, *table)));
}

} // namespace service
