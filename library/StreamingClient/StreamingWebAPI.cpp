#include "library/StreamingClient/StreamingWebAPI.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/JSONSerialization.h"
#include "platform/net/URLSession.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

platform::Error webAPIError(long code, std::string description = {}) {
    return platform::Error(StreamingWebAPI::kErrorDomain, code, std::move(description));
}

// IDs are letters, digits, '-' and '_' (names also '.'): nothing that could change the address
// they go into.
bool plainID(const std::string& id, bool name = false) {
    if (id.empty() || id.size() > 128) return false;
    for (unsigned char c : id)
        if (!std::isalnum(c) && c != '-' && c != '_' && !(name && c == '.')) return false;
    return true;
}

std::optional<std::string> text(const platform::Value& value) {
    if (!value.isString()) return std::nullopt;
    return value.string();
}

std::int64_t number(const platform::Value& value) { return value.isNumber() ? value.integerValue() : 0; }

std::vector<StreamingImage> images(const platform::Value& list) {
    std::vector<StreamingImage> out;
    for (const auto& image : list.array())
        if (image.isDictionary()) out.push_back({number(image["width"]), text(image["url"])});
    return out;
}

std::shared_ptr<const StreamingTrack> track(const platform::Value& json) {
    if (!json.isDictionary()) return nullptr;
    auto out = std::make_shared<StreamingTrack>();
    out->playableURI = text(json["uri"]);
    out->name = text(json["name"]);
    if (json["album"].isDictionary()) out->album = StreamingAlbum{text(json["album"]["name"]), images(json["album"]["images"])};
    if (json["artists"].isArray()) {
        out->artists.emplace();
        for (const auto& artist : json["artists"].array())
            if (artist.isDictionary()) out->artists->push_back({text(artist["name"])});
    }
    out->trackNumber = number(json["track_number"]);
    out->discNumber = number(json["disc_number"]);
    out->isExplicit = json["explicit"].isBool() && json["explicit"].boolValue();
    const double milliseconds = json["duration_ms"].isNumber() ? json["duration_ms"].doubleValue() : 0;
    out->duration = std::isfinite(milliseconds) && milliseconds > 0 ? milliseconds / 1000 : 0;
    out->audioURL = text(json["audio_url"]);
    return out;
}

std::shared_ptr<const StreamingPlaylistSummary> summary(const platform::Value& json) {
    if (!json.isDictionary()) return nullptr;
    auto out = std::make_shared<StreamingPlaylistSummary>();
    out->name = text(json["name"]);
    out->uri = text(json["uri"]);
    out->trackCount = number(json["tracks"]["total"]);
    out->images = images(json["images"]);
    return out;
}

// A page's items are entries holding a track each; an entry without one is left out.
std::shared_ptr<const StreamingTrackPage> trackPage(const platform::Value& json) {
    if (!json.isDictionary() || !json["items"].isArray()) return nullptr;
    auto page = std::make_shared<StreamingTrackPage>();
    for (const auto& entry : json["items"].array())
        if (auto item = track(entry["track"])) page->items.push_back(std::move(item));
    page->total = number(json["total"]);
    page->nextURL = text(json["next"]);
    return page;
}

platform::Result<platform::Value> answerObject(const std::optional<platform::Data>& data,
                                               const std::optional<platform::URLResponse>& response) {
    if (!response || response->statusCode != 200)
        return webAPIError(StreamingWebAPI::kErrorHTTPStatus, std::to_string(response ? response->statusCode : 0));
    if (!data || data->size() > StreamingWebAPI::kMaximumAnswerLength) return webAPIError(StreamingWebAPI::kErrorBadAnswer);
    auto json = platform::JSONSerialization::JSONObjectWithData(*data);
    if (!json || !json.value().isDictionary()) return webAPIError(StreamingWebAPI::kErrorBadAnswer);
    return std::move(json).value();
}

} // namespace

StreamingWebAPI::StreamingWebAPI(std::string baseURL) : baseURL_(std::move(baseURL)) {
    while (!baseURL_.empty() && baseURL_.back() == '/') baseURL_.pop_back();
}

std::optional<std::string> StreamingWebAPI::idOfURI(const std::string& uri, const std::string& kind) {
    const std::string marker = ":" + kind + ":";
    if (uri.rfind("spotify:", 0) != 0) return std::nullopt;
    const auto at = uri.rfind(marker);
    if (at == std::string::npos) return std::nullopt;
    std::string id = uri.substr(at + marker.size());
    if (!plainID(id)) return std::nullopt;
    return id;
}

std::optional<platform::URLRequest> StreamingWebAPI::get(const std::string& pathAndQuery,
                                                         const std::optional<platform::Secret>& token) const {
    if (!token || token->empty() || baseURL_.empty()) return std::nullopt;
    platform::URLRequest request(baseURL_ + pathAndQuery, platform::URLRequest::CachePolicy::ReloadIgnoringLocalCacheData,
                                 kTimeoutInterval);
    request.setMaximumDuration(kMaximumDuration);
    request.setMaximumResponseLength(kMaximumAnswerLength);
    request.setValueForHTTPHeaderField("Bearer " + token->reveal(), "Authorization");
    request.setValueForHTTPHeaderField("application/json", "Accept");
    return request;
}

std::optional<platform::URLRequest> StreamingWebAPI::meRequest(const std::optional<platform::Secret>& token) const {
    return get("/v1/me", token);
}

std::optional<platform::URLRequest> StreamingWebAPI::playlistsRequest(const std::string& username,
                                                                      const std::optional<platform::Secret>& token,
                                                                      std::int64_t limit) const {
    if (!plainID(username, true)) return std::nullopt;
    limit = std::clamp<std::int64_t>(limit, 1, kMaximumPlaylistsPageSize);
    return get("/v1/users/" + username + "/playlists?offset=0&limit=" + std::to_string(limit), token);
}

std::optional<platform::URLRequest> StreamingWebAPI::playlistRequest(const std::string& uri,
                                                                     const std::optional<platform::Secret>& token) const {
    auto id = idOfURI(uri, "playlist");
    if (!id) return std::nullopt;
    return get("/v1/playlists/" + *id, token);
}

std::optional<platform::URLRequest> StreamingWebAPI::trackRequest(const std::string& uri,
                                                                  const std::optional<platform::Secret>& token) const {
    auto id = idOfURI(uri, "track");
    if (!id) return std::nullopt;
    return get("/v1/tracks/" + *id, token);
}

std::optional<platform::URLRequest> StreamingWebAPI::nextPageRequest(const std::optional<std::string>& nextURL,
                                                                     const std::optional<platform::Secret>& token) const {
    const std::string root = baseURL_ + "/v1/";
    if (!nextURL || baseURL_.empty() || nextURL->rfind(root, 0) != 0) return std::nullopt;
    for (unsigned char c : *nextURL)
        if (c <= 0x20 || c >= 0x7f) return std::nullopt;
    return get(nextURL->substr(baseURL_.size()), token);
}

void StreamingWebAPI::perform(platform::URLRequest request, Answer answer) {
    auto task = platform::URLSession::sharedSession()->dataTaskWithRequest(
        std::move(request), [answer = std::move(answer)](const std::optional<platform::Data>& data,
                                                         const std::optional<platform::URLResponse>& response,
                                                         const std::optional<platform::Error>& error) {
            platform::DispatchQueue::main()->async([answer, data, response, error] {
                if (answer) answer(error, response, data);
            });
        });
    task->resume();
}

platform::Result<std::shared_ptr<const StreamingPlaylistPage>>
StreamingWebAPI::parsePlaylistPage(const std::optional<platform::Data>& data,
                                   const std::optional<platform::URLResponse>& response) {
    auto json = answerObject(data, response);
    if (!json) return json.error();
    if (!json.value()["items"].isArray()) return webAPIError(kErrorBadAnswer);
    auto page = std::make_shared<StreamingPlaylistPage>();
    for (const auto& item : json.value()["items"].array())
        if (auto playlist = summary(item)) page->items.push_back(std::move(playlist));
    page->total = number(json.value()["total"]);
    page->nextURL = text(json.value()["next"]);
    return std::shared_ptr<const StreamingPlaylistPage>(std::move(page));
}

platform::Result<std::shared_ptr<const StreamingFullPlaylist>>
StreamingWebAPI::parseFullPlaylist(const std::optional<platform::Data>& data,
                                   const std::optional<platform::URLResponse>& response) {
    auto json = answerObject(data, response);
    if (!json) return json.error();
    auto playlist = std::make_shared<StreamingFullPlaylist>();
    playlist->summary = summary(json.value());
    playlist->firstTrackPage = trackPage(json.value()["tracks"]);
    return std::shared_ptr<const StreamingFullPlaylist>(std::move(playlist));
}

platform::Result<std::shared_ptr<const StreamingTrackPage>>
StreamingWebAPI::parseTrackPage(const std::optional<platform::Data>& data, const std::optional<platform::URLResponse>& response) {
    auto json = answerObject(data, response);
    if (!json) return json.error();
    auto page = trackPage(json.value());
    if (!page) return webAPIError(kErrorBadAnswer);
    return page;
}

platform::Result<std::shared_ptr<const StreamingTrack>>
StreamingWebAPI::parseTrack(const std::optional<platform::Data>& data, const std::optional<platform::URLResponse>& response) {
    auto json = answerObject(data, response);
    if (!json) return json.error();
    return track(json.value());
}
