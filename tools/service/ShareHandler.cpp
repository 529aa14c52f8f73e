/*
 * Answers share texts, the connecting and disconnecting of services, and graph profile lookups
 * from fixture files and the account handler. The constructor scans the fixtures once for the item
 * IDs they name, and a share request for an ID outside that set gets a 404. handles() must have
 * accepted a request before handle() passes it to one of three answer methods, since the "method"
 * parameter is read there unchecked. Share queries and service calls are recorded under the mutex
 * before the item or account is checked, so the accessors return failed ones too.
 */
#include "tools/service/ShareHandler.h"

#include "tools/service/ServiceRouter.h"
#include "tools/service/ServiceTokens.h"
#include "tools/service/ServiceXml.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace service {

namespace {

std::string shareReplyDocument(const std::string& element, bool success) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><corvane><") + element + " success=\"" + (success ? "1" : "0") +
           "\"/></corvane>";
}

// The item the query names, as "kind/id" for the fixture's links, the ID encoded as a path
// segment (a chart's type has spaces).
std::string sharedItemPath(const std::map<std::string, std::string>& query) {
    // The map is walked in key order, not as written here, so a query with both album_id and
    // track_id gives the album. A chart_type of "Top 40" gives "chart/Top%2040".
    for (const auto& [key, kind] : std::map<std::string, std::string>{{"track_id", "track"},
                                                                      {"artist_id", "artist"},
                                                                      {"album_id", "album"},
                                                                      {"station_id", "station"},
                                                                      {"site_id", "site"},
                                                                      {"chart_type", "chart"}}) {
        auto found = query.find(key);
        if (found != query.end()) return kind + "/" + percentEncodeUnreserved(found->second);
    }
    return "app";
}

// The search resumes behind the inserted text, so a replacement that contains the placeholder is
// not replaced again and the loop ends. The placeholder must not be empty.
void replaceAllInShareText(std::string& text, const std::string& what, const std::string& with) {
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

constexpr const char* kItemKeys[] = {"track_id", "artist_id", "album_id", "station_id"};
// 4 MiB; a larger file is left out of the scan, and with it the IDs that only it names.
constexpr std::uintmax_t kMaximumScannedFile = 4u << 20;

// Every value of KEY="..." in the text.
void collectAttributeValues(const std::string& text, const std::string& key, std::set<std::string>& into) {
    const std::string marker = key + "=\"";
    for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
        // A letter or digit before the match means a longer name, so "subtrack_id" does not count
        // for "track_id"; an underscore before it does not rule the match out.
        if (at > 0 && std::isalnum(static_cast<unsigned char>(text[at - 1]))) continue;
        const auto start = at + marker.size();
        const auto end = text.find('"', start);
        if (end == std::string::npos) break;
        into.insert(text.substr(start, end - start));
    }
}

} // namespace

ShareHandler::ShareHandler(ResultFixtures fixtures, std::weak_ptr<AccountHandler> accounts)
    : fixtures_(std::move(fixtures)), accounts_(std::move(accounts)) {
    // The service's catalogue is what its fixtures name.
    std::error_code error;
    // With error codes instead of exceptions a missing directory ends the loop at once;
    // knownItems_ then stays empty and an ID of any of the four kinds counts as unknown.
    for (std::filesystem::recursive_directory_iterator it(fixtures_.directory(), error), end; !error && it != end;
         it.increment(error)) {
        // file_size() returns the largest value on failure, so a file whose size can't be read is
        // skipped by the limit as well.
        if (!it->is_regular_file(error) || it->path().extension() != ".xml" || it->file_size(error) > kMaximumScannedFile)
            continue;
        std::ifstream in(it->path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const char* key : kItemKeys) collectAttributeValues(text, key, knownItems_[key]);
    }
}

// Only the first of the four keys present is checked, track before artist, album and station. A
// query with none of them, such as one for a chart or site, passes. knownItems_ is read without
// the lock because it does not change after construction.
std::optional<std::pair<std::string, std::string>> ShareHandler::unknownItem(const Parameters& query) const {
    for (const char* key : kItemKeys) {
        auto found = query.find(key);
        if (found == query.end()) continue;
        auto known = knownItems_.find(key);
        if (known != knownItems_.end() && known->second.count(found->second)) return std::nullopt;
        // Cutting the three characters of "_id" leaves the kind: "track_id" gives "track".
        const std::string kind(key, std::strlen(key) - 3);
        return std::make_pair(kind, found->second);
    }
    return std::nullopt;
}

// The router takes the first handler that claims a request, and this one claims GET for any path
// below /graph/. SocialConsentHandler's GET /graph/dialog/oauth reaches that handler only if it is
// added before this one.
bool ShareHandler::handles(const ServiceRequest& request) const {
    if (request.path.rfind("/graph/", 0) == 0) return request.method == "GET";
    if (request.path != "/v2/" && request.path != "/v2") return false;
    const auto method = request.parameter("method");
    if (!method) return false;
    if (*method == "getShareMessages" || *method == "disconnectService") return request.method == "GET";
    return *method == "connectService" && request.method == "POST";
}

void ShareHandler::handle(ServiceExchange& exchange) {
    const auto& request = exchange.request();
    if (request.path.rfind("/graph/", 0) == 0) return answerGraph(exchange);
    const std::string method = *request.parameter("method");
    if (method == "getShareMessages") return answerShareMessages(exchange);
    answerServiceCall(exchange, method);
}

void ShareHandler::answerShareMessages(ServiceExchange& exchange) {
    const auto& request = exchange.request();
    Parameters query = request.query;
    query.erase("method");
    {
        std::lock_guard lock(mutex_);
        queries_.push_back(query);
    }
    if (auto unknown = unknownItem(query)) {
        const std::string body = errorDocument("No " + unknown->first + " " + unknown->second);
        exchange.respond(404, kXmlContentType, asBytes(body));
        return;
    }
    auto fixture = fixtures_.file("share-messages.xml");
    if (!fixture) {
        const std::string body = errorDocument("No share texts");
        exchange.respond(500, kXmlContentType, asBytes(body));
        return;
    }
    std::string body = *fixture;
    // Percent-encoding turns braces in an ID into %7B and %7D, so an ID holding "{host}" is not
    // filled in by the next replacement.
    replaceAllInShareText(body, "{item}", escapeAttribute(sharedItemPath(query)));
    replaceAllInShareText(body, "{host}", escapeAttribute(request.headers.get("Host").value_or("127.0.0.1")));
    exchange.respond(200, kXmlContentType, asBytes(body));
}

void ShareHandler::answerServiceCall(ServiceExchange& exchange, const std::string& method) {
    const auto& request = exchange.request();
    Parameters parameters;
    if (request.method == "POST") {
        const auto text = readSmallBody(exchange, kMaxBody, "ShareHandler");
        if (!text) return;
        auto doc = parseXml(*text);
        xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
        // A body that is not XML or has another root leaves the parameters empty; the call is
        // still recorded and answered with success "0".
        if (isXmlElement(root, "user_info"))
            for (xmlAttr* a = root->properties; a; a = a->next)
                parameters[reinterpret_cast<const char*>(a->name)] = xmlAttribute(root, reinterpret_cast<const char*>(a->name));
    } else {
        parameters = request.query;
        parameters.erase("method");
    }
    {
        std::lock_guard lock(mutex_);
        // Recorded as sent, so posted values are still percent-encoded here; the lookups below
        // decode them.
        calls_.emplace_back(method, parameters);
    }
    // Body attributes come percent-encoded; the query is decoded already.
    const bool posted = request.method == "POST";
    // Indexing adds an empty entry for a missing key. That changes only the local map, but it is
    // why the optional values are tested with count() before they are read.
    auto value = [&](const char* key) { return posted ? percentDecode(parameters[key]) : parameters[key]; };
    const std::string interface = value("interface");
    const auto cookie = request.headers.get("Cookie");
    bool success = false;
    // With the account handler gone, or an empty interface, no account is touched and the answer
    // is still status 200, with success "0".
    if (auto accounts = accounts_.lock()) {
        if (method == "connectService") {
            std::map<std::string, std::string> service{{"name", interface}};
            if (parameters.count("access_token")) service["access_token"] = value("access_token");
            if (parameters.count("access_token_secret")) service["access_token_secret"] = value("access_token_secret");
            if (parameters.count("access_token_expiration"))
                service["access_token_expiration"] = value("access_token_expiration");
            success = !interface.empty() && accounts->setConnectedService(cookie, std::move(service));
        } else {
            success = !interface.empty() && accounts->removeConnectedService(cookie, interface);
        }
    }
    const std::string body = shareReplyDocument(method == "connectService" ? "connect_service" : "disconnect_service", success);
    exchange.respond(200, kXmlContentType, asBytes(body));
}

void ShareHandler::answerGraph(ServiceExchange& exchange) {
    const auto& request = exchange.request();
    const auto token = request.parameter("access_token");
    if (!token || token->empty() || *token == kRejectedToken) {
        const std::string body = R"({"error":{"message":"Invalid OAuth access token.","code":190}})";
        exchange.respond(400, "application/json", asBytes(body));
        return;
    }
    // A token of the account file's profiles is its user's; any other is the fixture's user.
    if (auto accounts = accounts_.lock()) {
        // A profile without a network ID falls through to the fixture's user, as an unknown token
        // does.
        if (auto profile = accounts->socialProfile(*token); profile && !profile->networkID.empty()) {
            const std::string body = "{\"id\":" + jsonString(profile->networkID) + ",\"name\":" + jsonString(profile->name) +
                                     ",\"email\":" + jsonString(profile->email) + "}";
            exchange.respond(200, "application/json", asBytes(body));
            return;
        }
    }
    auto fixture = fixtures_.file("graph-me.json");
    if (!fixture) {
        exchange.respond(404, "application/json", asBytes(std::string("{}")));
        return;
    }
    exchange.respond(200, "application/json", asBytes(*fixture));
}

std::vector<ShareHandler::Parameters> ShareHandler::shareMessageQueries() const {
    std::lock_guard lock(mutex_);
    return queries_;
}

std::vector<std::pair<std::string, ShareHandler::Parameters>> ShareHandler::serviceCalls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

} // namespace service
