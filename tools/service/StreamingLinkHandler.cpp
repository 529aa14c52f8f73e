/*
 * Plays the part of a music streaming service and of the account methods that link a user to it.
 * Control runs from the authorisation redirect, which issues a code, to getOAuthCredential, which
 * trades the code for a bearer token, to the "/v1/" calls, which accept that token. A track lookup
 * there issues an audio grant, which the audio path then honours. Codes, links, grants and
 * playlists are shared between requests under mutex_. The helpers linkForToken(), playlist() and
 * answerListening() don't lock, and rely on their caller to hold it.
 */
#include "tools/service/StreamingLinkHandler.h"

#include "tools/service/ServiceRouter.h"
#include "tools/service/ServiceTokens.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>

namespace service {

namespace {

// Wall-clock seconds since the epoch, the same scale as a link's expiration, so the two compare
// directly.
double now() { return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count(); }

// The inner text is inserted as it is, so callers must escape attribute values first.
std::string xmlReply(const std::string& inner) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><corvane>" + inner + "</corvane>";
}

void respondText(ServiceExchange& exchange, int status, const char* type, const std::string& body,
                 const streamwire::HeaderList& extra = {}) {
    exchange.respond(status, type, asBytes(body), extra);
}

constexpr const char* kAudioPrefix = "/streaming/audio/";
constexpr int kTrackSeconds = 180;

// A query number within bounds; the fallback when absent or not a number.
int boundedNumber(const std::optional<std::string>& text, int fallback, int low, int high) {
    // The whole text must be a number: "20x" or a value too large for int gives the fallback,
    // while "-5" parses and is then raised to the low bound. The reset is needed because
    // from_chars has already stored 20 for "20x".
    int value = fallback;
    if (text && !text->empty()) {
        const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
        if (error != std::errc() || end != text->data() + text->size()) value = fallback;
    }
    return std::clamp(value, low, high);
}

// The rest of the path after the prefix, when it is one plain segment.
std::optional<std::string> segmentAfter(const std::string& path, const std::string& prefix, const std::string& suffix = "") {
    // The length test ensures at least one character between prefix and suffix, and keeps the
    // subtraction below from wrapping. "/v1/playlists/p1/tracks" with the suffix "/tracks" gives
    // "p1"; without the suffix it gives nothing, as "p1/tracks" contains a slash.
    if (path.size() <= prefix.size() + suffix.size() || path.rfind(prefix, 0) != 0 ||
        path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    std::string segment = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
    if (segment.size() > 128) return std::nullopt;
    for (unsigned char c : segment)
        if (!std::isalnum(c) && c != '-' && c != '_') return std::nullopt;
    return segment;
}

const std::set<std::string> kAccountMethods = {"getOAuthCredential", "getSpotifyPlaylistId", "setSpotifyPlaylistId",
                                               "setStreamingService"};

} // namespace

// Accepts "/v1/" paths with any HTTP method, leaving unknown ones to a 404 from answerWebAPI(). On
// "/v2/" the method parameter must be present and known, which handle() relies on when it
// dereferences it.
bool StreamingLinkHandler::handles(const ServiceRequest& request) const {
    if (request.path.rfind(kAudioPrefix, 0) == 0) return request.method == "GET";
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

void StreamingLinkHandler::setPlaylists(std::vector<Playlist> playlists) {
    std::lock_guard lock(mutex_);
    playlists_ = std::move(playlists);
}

// From this offset on, track pages answer 500; none turns the failure off. With 100 set, the pages
// at 0 and 50 still succeed.
void StreamingLinkHandler::setFailingTrackPageOffset(std::optional<int> offset) {
    std::lock_guard lock(mutex_);
    failingTrackPageOffset_ = offset;
}

void StreamingLinkHandler::setAudioResponder(RespondAudio respond) {
    std::lock_guard lock(mutex_);
    respondAudio_ = std::move(respond);
}

// Returns a copy made under the lock, so the caller can read it while requests go on adding
// tracks.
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
        // The code is stored before the redirect is sent, so it is already known when the client
        // comes back with it.
        const std::string code = randomServiceToken("c");
        {
            std::lock_guard lock(mutex_);
            codes_.insert(code);
        }
        // A redirect address that has a query already gets "&code=", otherwise "?code=". The state
        // goes back percent-encoded, and is left out when the request had none.
        std::string location = *redirect + (redirect->find('?') == std::string::npos ? "?" : "&") + "code=" + code;
        if (state) location += "&state=" + percentEncodeUnreserved(*state);
        streamwire::HeaderList extra;
        extra.add("Location", location);
        return respondText(exchange, 302, "text/plain", "", extra);
    }
    if (request.path.rfind(kAudioPrefix, 0) == 0) {
        const auto grant = segmentAfter(request.path, kAudioPrefix, ".wav");
        RespondAudio respond;
        {
            std::lock_guard lock(mutex_);
            if (grant && std::any_of(audioGrants_.begin(), audioGrants_.end(), [&](const auto& g) { return g.first == *grant; }))
                respond = respondAudio_;
        }
        if (!respond) return respondText(exchange, 404, "text/plain", "no such sound\n");
        return respond(exchange);
    }
    if (request.path.rfind("/v1/", 0) == 0) return answerWebAPI(exchange);
    answerAccountMethod(exchange, *request.parameter("method"));
}

// Three decimals, as in "1700000000.500"; the reply and the recorded service share this form.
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

// Errors here travel in the XML body with status 200, so a client has to read the body to tell
// failure from success. The user is worked out before mutex_ is taken.
void StreamingLinkHandler::answerAccountMethod(ServiceExchange& exchange, const std::string& method) {
    const auto& request = exchange.request();
    const std::string user = userOfRequest_(request);
    if (user.empty()) return respondText(exchange, 200, kXmlContentType, xmlReply("<error error=\"auth_fail\"/>"));
    // The accounts' lock is taken inside this one, never the other way round.
    const auto record = [&](const Link& link) {
        if (recordService_) recordService_(request, serviceRecord(link));
    };
    std::lock_guard lock(mutex_);
    // Without a code this renews the token of an existing link; with one it creates the link or
    // replaces it. Both ways end in a fresh token and expiry.
    if (method == "getOAuthCredential") {
        const std::string code = request.parameter("code").value_or("");
        auto link = links_.find(user);
        if (code.empty()) {
            if (link == links_.end()) return respondText(exchange, 200, kXmlContentType, xmlReply("<error error=\"no_link\"/>"));
        } else {
            // erase() both tests and consumes the code, so a second request with the same code
            // gets bad_code.
            if (!codes_.erase(code)) return respondText(exchange, 200, kXmlContentType, xmlReply("<error error=\"bad_code\"/>"));
            // For a first link this lookup inserts an empty one, giving no playlist. For a
            // repeated link the playlist ID and the connected flag carry over to the new record.
            const Link old = links_[user];
            link =
                links_.insert_or_assign(user, Link{"streamer-" + user, {}, 0, old.playlistId, "Listener " + user, old.connected})
                    .first;
        }
        // A link holds one token, so the one issued before stops matching in linkForToken() from
        // here on.
        link->second.token = randomServiceToken("t");
        link->second.expiration = now() + kTokenLifetime;
        // Before setStreamingService has connected the link, nothing is recorded; that call then
        // records the current token itself.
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
    // A missing playlist_id clears the stored one, after which getSpotifyPlaylistId answers an
    // element without the attribute. With no link nothing is stored, though the reply is the same.
    if (method == "setSpotifyPlaylistId") {
        if (link != links_.end()) link->second.playlistId = request.parameter("playlist_id").value_or("");
        return respondText(exchange, 200, kXmlContentType, xmlReply("<set_spotify_playlist success=\"1\"/>"));
    }
    // What remains of kAccountMethods is setStreamingService. The value is logged whatever it is,
    // in call order, repeats and empty ones included.
    const std::string interface = request.parameter("interface").value_or("");
    servicesSet_.push_back(interface);
    if (interface == "spotify" && link != links_.end()) {
        link->second.connected = true;
        record(link->second);
    }
    respondText(exchange, 200, kXmlContentType, xmlReply("<set_streaming_service success=\"1\"/>"));
}

// The caller must hold mutex_ and go on holding it while using the result, which points into
// links_. The scheme must read exactly "Bearer " with that capital, an empty token matches no
// link, and an expired one gives null just like an unknown one.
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
    // This comes before the lock, so a slow request body does not keep other requests waiting on
    // mutex_.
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
    // A false result means no listening path matched and nothing was sent, so control goes on to
    // the 404 at the end.
    if (request.method == "GET" && answerListening(exchange, *link)) return;
    // The path is built from the token's own link, so naming another user's playlists falls
    // through to 404.
    const std::string users = "/v1/users/" + link->username + "/playlists";
    if (request.method == "POST" && request.path == users) {
        const std::string id = randomServiceToken("p");
        // The bare lookup creates an empty track list. Without it a later POST of tracks would not
        // find the playlist, and playlistTracks() would not show it while empty. Playlists made
        // here do not join playlists_, so the listing calls don't return them.
        tracks_[id];
        return respondText(exchange, 201, "application/json", "{\"id\":" + jsonString(id) + ",\"name\":\"Varnello\"}");
    }
    const std::string suffix = "/tracks";
    // The size test keeps the length computed for the ID from going below zero: for the users path
    // followed directly by "/tracks" it fails. A path ending in "/playlists/p9/tracks" yields
    // "p9".
    if (request.method == "POST" && request.path.rfind(users + "/", 0) == 0 &&
        request.path.size() > users.size() + suffix.size() &&
        request.path.compare(request.path.size() - suffix.size(), suffix.size(), suffix) == 0) {
        const std::string id = request.path.substr(users.size() + 1, request.path.size() - users.size() - 1 - suffix.size());
        auto playlist = tracks_.find(id);
        if (playlist == tracks_.end()) return respondText(exchange, 404, "application/json", "{\"error\":{\"status\":404}}");
        // One entry is added per request, holding the uris text unsplit.
        playlist->second.push_back(request.parameter("uris").value_or(""));
        return respondText(exchange, 201, "application/json", "{\"snapshot_id\":\"s1\"}");
    }
    respondText(exchange, 404, "application/json", "{\"error\":{\"status\":404}}");
}

// The pointer goes into playlists_, which setPlaylists() replaces, so it holds just as long as the
// caller keeps mutex_.
const StreamingLinkHandler::Playlist* StreamingLinkHandler::playlist(const std::string& id) const {
    for (const auto& playlist : playlists_)
        if (playlist.id == id) return &playlist;
    return nullptr;
}

// Builds a track from its zero-based index, so the same index gives the same track on each call.
// Index 14 is "Song 15" with track number 14 % 12 + 1 = 3. A given URI switches off the local and
// null variants below.
std::string StreamingLinkHandler::trackJSON(const std::string& playlistID, const std::string& album, int index,
                                            const std::optional<std::string>& uriGiven) const {
    std::string uri = jsonString(uriGiven.value_or("spotify:track:" + playlistID + "-" + std::to_string(index)));
    // Out of each 50 tracks, the second has a local-file URI and the third a null one: indexes 1
    // and 2, then 51 and 52. The variable holds finished JSON, which is why null can stand there
    // without quotes.
    if (!uriGiven && index % 50 == 1)
        uri = jsonString("spotify:local:Someone:Somewhere:Song+" + std::to_string(index + 1) + ":180");
    if (!uriGiven && index % 50 == 2) uri = "null";
    return "{\"uri\":" + uri + ",\"name\":" + jsonString("Song " + std::to_string(index + 1)) +
           ",\"duration_ms\":" + std::to_string(kTrackSeconds * 1000) + ",\"track_number\":" + std::to_string(index % 12 + 1) +
           ",\"disc_number\":1,\"explicit\":" + (index % 7 == 3 ? "true" : "false") +
           ",\"album\":{\"name\":" + jsonString(album) +
           ",\"images\":[]},\"artists\":[{\"name\":\"The Lanterns\"},{\"name\":\"Harbour\"}]}";
}

// With 120 tracks and a limit of 50, offset 50 gives items 50 to 99 and a next link at 100; offset
// 100 gives the last 20 and a null next. An offset past the end gives no items and a null next,
// while total stays 120.
std::string StreamingLinkHandler::trackPageJSON(const std::string& origin, const Playlist& playlist, int offset,
                                                int limit) const {
    std::string items;
    const int end = std::min(playlist.trackCount, offset + limit);
    for (int i = offset; i < end; ++i)
        items += (items.empty() ? "" : ",") + std::string("{\"track\":") + trackJSON(playlist.id, playlist.name, i) + "}";
    const std::string next = end < playlist.trackCount
                                 ? jsonString(origin + "/v1/playlists/" + playlist.id + "/tracks?offset=" + std::to_string(end) +
                                              "&limit=" + std::to_string(limit))
                                 : "null";
    return "{\"items\":[" + items + "],\"total\":" + std::to_string(playlist.trackCount) + ",\"next\":" + next + "}";
}

// The tracks member has to stay last, because the single-playlist reply in answerListening() cuts
// the text there and puts a full page in its place.
std::string StreamingLinkHandler::playlistJSON(const Playlist& playlist, const std::string& owner,
                                               const std::string& origin) const {
    std::string images;
    for (int width : {60, 120, 300})
        images += (images.empty() ? "" : ",") + std::string("{\"width\":") + std::to_string(width) +
                  ",\"url\":" + jsonString(origin + "/images/streaming/" + playlist.id + "-" + std::to_string(width) + ".png") +
                  "}";
    return "{\"name\":" + jsonString(playlist.name) +
           ",\"uri\":" + jsonString("spotify:user:" + owner + ":playlist:" + playlist.id) + ",\"images\":[" + images +
           "],\"tracks\":{\"total\":" + std::to_string(playlist.trackCount) + "}}";
}

// Returns true once a reply has been sent, errors included. The "respondText(...), true" returns
// use the comma operator to send and report in one statement. The caller holds mutex_.
bool StreamingLinkHandler::answerListening(ServiceExchange& exchange, const Link& link) {
    const auto& request = exchange.request();
    const std::string origin = "http://" + request.headers.get("Host").value_or("127.0.0.1");
    const std::string users = "/v1/users/" + link.username + "/playlists";
    if (request.path == users) {
        // The upper bound on the offset keeps offset + limit within int.
        const int offset = boundedNumber(request.parameter("offset"), 0, 0, 1 << 20);
        const int limit = boundedNumber(request.parameter("limit"), 20, 1, kMaximumPlaylistsPage);
        const int count = static_cast<int>(playlists_.size());
        std::string items;
        for (int i = offset; i < std::min(count, offset + limit); ++i)
            items += (items.empty() ? "" : ",") + playlistJSON(playlists_[std::size_t(i)], link.username, origin);
        // With 45 playlists and a limit of 20, offset 20 links on to 40, and offset 40 returns the
        // last five with null.
        const std::string next =
            offset + limit < count
                ? jsonString(origin + users + "?offset=" + std::to_string(offset + limit) + "&limit=" + std::to_string(limit))
                : "null";
        respondText(exchange, 200, "application/json",
                    "{\"items\":[" + items + "],\"total\":" + std::to_string(count) + ",\"next\":" + next + "}");
        return true;
    }
    if (auto id = segmentAfter(request.path, "/v1/playlists/", "/tracks")) {
        const Playlist* found = playlist(*id);
        if (!found) return respondText(exchange, 404, "application/json", "{\"error\":{\"status\":404}}"), true;
        const int offset = boundedNumber(request.parameter("offset"), 0, 0, 1 << 20);
        if (failingTrackPageOffset_ && offset >= *failingTrackPageOffset_)
            return respondText(exchange, 500, "application/json", "{\"error\":{\"status\":500}}"), true;
        const int limit = boundedNumber(request.parameter("limit"), kMaximumTracksPage, 1, kMaximumTracksPage);
        respondText(exchange, 200, "application/json", trackPageJSON(origin, *found, offset, limit));
        return true;
    }
    if (auto id = segmentAfter(request.path, "/v1/playlists/")) {
        const Playlist* found = playlist(*id);
        if (!found) return respondText(exchange, 404, "application/json", "{\"error\":{\"status\":404}}"), true;
        std::string body = playlistJSON(*found, link.username, origin);
        // Replaces from the last "tracks" key to the end of the text. That also removes the
        // object's closing brace, so one is added back after the page.
        body.replace(body.rfind("\"tracks\":"), std::string::npos,
                     "\"tracks\":" + trackPageJSON(origin, *found, 0, kMaximumTracksPage) + "}");
        respondText(exchange, 200, "application/json", body);
        return true;
    }
    // The ID is not looked up in any playlist: a plain segment of letters, digits, '-' and '_'
    // names a track.
    if (auto id = segmentAfter(request.path, "/v1/tracks/")) {
        if (!premium_)
            return respondText(exchange, 403, "application/json",
                               "{\"error\":{\"status\":403,\"message\":\"Premium required\"}}"),
                   true;
        const std::string grant = randomServiceToken("a");
        audioGrants_.emplace_back(grant, *id);
        // Grants are kept in order of issue, so the oldest goes first, and its audio address
        // answers 404 from then on.
        if (audioGrants_.size() > kMaximumAudioGrants) audioGrants_.erase(audioGrants_.begin());
        std::string body = trackJSON(*id, "Singles", 0, "spotify:track:" + *id);
        // Takes off the closing brace so that audio_url can be added as a last member, then closes
        // the object again. The address is a path without a host, and its ".wav" ending is what
        // handle() strips to get the grant back.
        body.pop_back();
        body += ",\"audio_url\":" + jsonString(std::string(kAudioPrefix) + grant + ".wav") + "}";
        respondText(exchange, 200, "application/json", body);
        return true;
    }
    return false;
}

} // namespace service
