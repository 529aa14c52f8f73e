#include "tools/service/StreamingLinkHandler.h"

#include "tools/service/ServiceRouter.h"
#include "tools/service/ServiceTokens.h"

#include <cctype>
#include <chrono>
#include <cstdio>

namespace service {

namespace {

double now() { return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count(); }

std::string xmlReply(const std::string& inner) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><corvane>" + inner + "</corvane>";
}

void respondText(ServiceExchange& exchange, int status, const char* type, const std::string& body,
                 const streamwire::HeaderList& extra = {}) {
    exchange.respond(status, type, asBytes(body), extra);
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out + "\"";
}

const std::set<std::string> kAccountMethods = {"getOAuthCredential", "getSpotifyPlaylistId", "setSpotifyPlaylistId",
                                               "setStreamingService"};

} // namespace

bool StreamingLinkHandler::handles(const ServiceRequest& request) const {
    if (request.path == "/streaming/authorize") return request.method == "GET";
    if (request.path.rfind("/v1/", 0) == 0) return true;
    if (request.path != "/v2/" && request.path != "/v2") return false;
    const auto method = request.parameter("method");
    return method && kAccountMethods.count(*method) && request.method == "GET";
}

void StreamingLinkHandler::setPremium(bool premium) {
    std::lock_guard lock(mutex_);
    premium_ = premium;
}

std::map<std::string, std::vector<std::string>> StreamingLinkHandler::playlistTracks() const {
    std::lock_guard lock(mutex_);
    return tracks_;
}

std::vector<std::string> StreamingLinkHandler::streamingServicesSet() const {
    std::lock_guard lock(mutex_);
    return servicesSet_;
}

void StreamingLinkHandler::handle(ServiceExchange& exchange) {
    const auto& request = exchange.request();
    if (request.path == "/streaming/authorize") {
        const auto redirect = request.parameter("redirect_uri");
        const auto state = request.parameter("state");
        if (!redirect || redirect->empty() || request.parameter("response_type") != std::optional<std::string>("code"))
            return respondText(exchange, 400, "text/plain", "bad authorisation request\n");
        const std::string code = randomServiceToken("c");
        {
            std::lock_guard lock(mutex_);
            codes_.insert(code);
        }
        std::string location = *redirect + (redirect->find('?') == std::string::npos ? "?" : "&") + "code=" + code;
        if (state) location += "&state=" + percentEncodeUnreserved(*state);
        streamwire::HeaderList extra;
        extra.add("Location", location);
        return respondText(exchange, 302, "text/plain", "", extra);
    }
    if (request.path.rfind("/v1/", 0) == 0) return answerWebAPI(exchange);
    answerAccountMethod(exchange, *request.parameter("method"));
}

static std::string expirationText(double expiration) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", expiration);
    return text;
}

std::map<std::string, std::string> StreamingLinkHandler::serviceRecord(const Link& link) {
    return {{"name", "spotify"},
            {"id", link.username},
            {"display_name", link.displayName},
            {"credential", link.token},
            {"credential_expiration", expirationText(link.expiration)},
            {"auto_add_playlist", "1"}};
}

void StreamingLinkHandler::answerAccountMethod(ServiceExchange& exchange, const std::string& method) {
    const auto& request = exchange.request();
    const std::string user = userOfRequest_(request);
    if (user.empty()) return respondText(exchange, 200, kXmlContentType, xmlReply("<error error=\"auth_fail\"/>"));
    // The accounts' lock is taken inside this one, never the other way round.
    const auto record = [&](const Link& link) {
        if (recordService_) recordService_(request, serviceRecord(link));
    };
    std::lock_guard lock(mutex_);
    if (method == "getOAuthCredential") {
        const std::string code = request.parameter("code").value_or("");
        auto link = links_.find(user);
        if (code.empty()) {
            if (link == links_.end()) return respondText(exchange, 200, kXmlContentType, xmlReply("<error error=\"no_link\"/>"));
        } else {
            if (!codes_.erase(code)) return respondText(exchange, 200, kXmlContentType, xmlReply("<error error=\"bad_code\"/>"));
            const Link old = links_[user];
            link =
                links_.insert_or_assign(user, Link{"streamer-" + user, {}, 0, old.playlistId, "Listener " + user, old.connected})
                    .first;
        }
        link->second.token = randomServiceToken("t");
        link->second.expiration = now() + kTokenLifetime;
        if (link->second.connected) record(link->second);
        return respondText(exchange, 200, kXmlContentType,
                           xmlReply("<oauth_credential username=\"" + escapeAttribute(link->second.username) +
                                    "\" display_name=\"" + escapeAttribute(link->second.displayName) + "\" credential=\"" +
                                    link->second.token + "\" credential_expiration=\"" + expirationText(link->second.expiration) +
                                    "\"/>"));
    }
    auto link = links_.find(user);
    if (method == "getSpotifyPlaylistId") {
        if (link == links_.end() || link->second.playlistId.empty())
            return respondText(exchange, 200, kXmlContentType, xmlReply("<spotify_playlist/>"));
        return respondText(exchange, 200, kXmlContentType,
                           xmlReply("<spotify_playlist playlist_id=\"" + escapeAttribute(link->second.playlistId) + "\"/>"));
    }
    if (method == "setSpotifyPlaylistId") {
        if (link != links_.end()) link->second.playlistId = request.parameter("playlist_id").value_or("");
        return respondText(exchange, 200, kXmlContentType, xmlReply("<set_spotify_playlist success=\"1\"/>"));
    }
    const std::string interface = request.parameter("interface").value_or("");
    servicesSet_.push_back(interface);
    if (interface == "spotify" && link != links_.end()) {
        link->second.connected = true;
        record(link->second);
    }
    respondText(exchange, 200, kXmlContentType, xmlReply("<set_streaming_service success=\"1\"/>"));
}

StreamingLinkHandler::Link* StreamingLinkHandler::linkForToken(const std::string& authorization) {
    const std::string prefix = "Bearer ";
    if (authorization.rfind(prefix, 0) != 0) return nullptr;
    const std::string token = authorization.substr(prefix.size());
    for (auto& [user, link] : links_)
        if (!token.empty() && link.token == token && link.expiration >= now()) return &link;
    return nullptr;
}

void StreamingLinkHandler::answerWebAPI(ServiceExchange& exchange) {
    const auto& request = exchange.request();
    if (request.method == "POST" && !readSmallBody(exchange, kMaxBody, "StreamingLinkHandler")) return;
    std::lock_guard lock(mutex_);
    Link* link = linkForToken(request.headers.get("Authorization").value_or(""));
    if (!link)
        return respondText(exchange, 401, "application/json",
                           "{\"error\":{\"status\":401,\"message\":\"Invalid access token\"}}");
    if (request.path == "/v1/me" && request.method == "GET")
        return respondText(exchange, 200, "application/json",
                           "{\"id\":" + jsonString(link->username) + ",\"product\":\"" + (premium_ ? "premium" : "free") +
                               "\",\"country\":\"GB\"}");
    const std::string users = "/v1/users/" + link->username + "/playlists";
    if (request.method == "POST" && request.path == users) {
        const std::string id = randomServiceToken("p");
        tracks_[id];
        return respondText(exchange, 201, "application/json", "{\"id\":" + jsonString(id) + ",\"name\":\"Varnello\"}");
    }
    const std::string suffix = "/tracks";
    if (request.method == "POST" && request.path.rfind(users + "/", 0) == 0 &&
        request.path.size() > users.size() + suffix.size() &&
        request.path.compare(request.path.size() - suffix.size(), suffix.size(), suffix) == 0) {
        const std::string id = request.path.substr(users.size() + 1, request.path.size() - users.size() - 1 - suffix.size());
        auto playlist = tracks_.find(id);
        if (playlist == tracks_.end()) return respondText(exchange, 404, "application/json", "{\"error\":{\"status\":404}}");
        playlist->second.push_back(request.parameter("uris").value_or(""));
        return respondText(exchange, 201, "application/json", "{\"snapshot_id\":\"s1\"}");
    }
    respondText(exchange, 404, "application/json", "{\"error\":{\"status\":404}}");
}

} // namespace service
