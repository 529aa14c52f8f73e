#pragma once

#include "library/StreamingClient/StreamingObjects.h"

#include "platform/foundation/Error.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"
#include "platform/system/Secret.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The streaming service's Web API: requests that act as the signed-in listener (the token goes in
// the Authorization header only, never in an address), the shared request handler, and the
// parsers of its answers. Every request is limited in size and time; the parsers read fixed paths
// of a JSON answer whose nesting the JSON reader caps.
class StreamingWebAPI {
public:
    static constexpr const char* kErrorDomain = "StreamingWebAPIErrorDomain";
    static constexpr long kErrorNoRequest = 1;  // nothing to ask, or not of the service's addresses
    static constexpr long kErrorBadAnswer = 2;  // not the JSON of what was asked for
    static constexpr long kErrorHTTPStatus = 3; // the service refused; the status is the description
    // Larger than a page of a hundred tracks; a bigger answer is not read.
    static constexpr std::uint64_t kMaximumAnswerLength = 2u << 20;
    static constexpr double kTimeoutInterval = 20;
    static constexpr double kMaximumDuration = 60;
    static constexpr int kPlaylistsPageSize = 20;
    static constexpr int kMaximumPlaylistsPageSize = 50;
    static constexpr int kTracksPageSize = 100;

    using Answer =
        std::function<void(const std::optional<platform::Error>& error, const std::optional<platform::URLResponse>& response,
                           const std::optional<platform::Data>& data)>;

    // The service's root, as "http://host:port" (a trailing slash is dropped).
    explicit StreamingWebAPI(std::string baseURL);
    const std::string& baseURL() const { return baseURL_; }

    // None when there is no token or the input names nothing the service has.
    std::optional<platform::URLRequest> meRequest(const std::optional<platform::Secret>& token) const;
    // The first page of the user's playlists, of at most the given number (1 to 50).
    std::optional<platform::URLRequest> playlistsRequest(const std::string& username,
                                                         const std::optional<platform::Secret>& token,
                                                         std::int64_t limit = kPlaylistsPageSize) const;
    // "spotify:user:NAME:playlist:ID" or "spotify:playlist:ID".
    std::optional<platform::URLRequest> playlistRequest(const std::string& uri,
                                                        const std::optional<platform::Secret>& token) const;
    // "spotify:track:ID".
    std::optional<platform::URLRequest> trackRequest(const std::string& uri, const std::optional<platform::Secret>& token) const;
    // A page's next address, only when it lies under the service's root: the token never goes
    // where an answer points elsewhere.
    std::optional<platform::URLRequest> nextPageRequest(const std::optional<std::string>& nextURL,
                                                        const std::optional<platform::Secret>& token) const;

    // The shared request handler: answers once, on the main queue.
    static void perform(platform::URLRequest request, Answer answer);

    // Parsers of a 200 answer; anything else is an error.
    static platform::Result<std::shared_ptr<const StreamingPlaylistPage>>
    parsePlaylistPage(const std::optional<platform::Data>& data, const std::optional<platform::URLResponse>& response);
    static platform::Result<std::shared_ptr<const StreamingFullPlaylist>>
    parseFullPlaylist(const std::optional<platform::Data>& data, const std::optional<platform::URLResponse>& response);
    static platform::Result<std::shared_ptr<const StreamingTrackPage>>
    parseTrackPage(const std::optional<platform::Data>& data, const std::optional<platform::URLResponse>& response);
    static platform::Result<std::shared_ptr<const StreamingTrack>>
    parseTrack(const std::optional<platform::Data>& data, const std::optional<platform::URLResponse>& response);

    // The ID after the URI's last ':' when the URI has the given kind ("track", "playlist").
    static std::optional<std::string> idOfURI(const std::string& uri, const std::string& kind);

private:
    std::optional<platform::URLRequest> get(const std::string& pathAndQuery, const std::optional<platform::Secret>& token) const;

    std::string baseURL_;
};
