#pragma once

#include "tools/service/ServiceHandler.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace service {

// The streaming service's side of a link, on the loopback: its authorisation page
// ("/streaming/authorize", which redirects to the redirect URL with a fresh code and the state
// sent), the account server's token methods ("getOAuthCredential" exchanges a code once for the
// signed-in user, an empty code refreshes; "getSpotifyPlaylistId", "setSpotifyPlaylistId",
// "setStreamingService"), and a Web API stand-in, each call checking its Bearer token: "/v1/me",
// playlist creation and track adds, the user's playlists in pages, a playlist with its first
// page of tracks and its further pages, and a track with where its sound is (premium only; the
// sound's address is a grant of its own, so no token goes into an address). A link the account server was told of ("setStreamingService")
// becomes one of the user's connected services, kept current as its token is refreshed.
class StreamingLinkHandler : public ServiceHandler {
public:
    // The account-server user of a request (by its cookie); empty when signed out.
    using UserOfRequest = std::function<std::string(const ServiceRequest&)>;
    // Keeps a connected service ("name" "spotify" and its attributes) for the request's user.
    using RecordService = std::function<void(const ServiceRequest&, std::map<std::string, std::string>)>;
    static constexpr double kTokenLifetime = 3600;
    static constexpr std::size_t kMaxBody = 16 * 1024;

    explicit StreamingLinkHandler(UserOfRequest userOfRequest, RecordService recordService = nullptr)
        : userOfRequest_(std::move(userOfRequest)), recordService_(std::move(recordService)) {}

    bool handles(const ServiceRequest& request) const override;
    void handle(ServiceExchange& exchange) override;

    // A playlist of the user's: its tracks are made up, every fiftieth from the second a file
    // local to another device and every fiftieth from the third without a URI.
    struct Playlist {
        std::string id;
        std::string name;
        int trackCount = 0;
    };
    static constexpr int kMaximumPlaylistsPage = 50;
    static constexpr int kMaximumTracksPage = 100;
    static constexpr std::size_t kMaximumAudioGrants = 64;
    using RespondAudio = std::function<void(ServiceExchange&)>;

    // The product "/v1/me" reports: premium or free.
    void setPremium(bool premium);
    void setPlaylists(std::vector<Playlist> playlists);
    // Pages of tracks from this offset on answer 500 (none: all answer).
    void setFailingTrackPageOffset(std::optional<int> offset);
    // Answers a granted sound.
    void setAudioResponder(RespondAudio respond);
    // Track URIs added to each playlist, and the playlists made, for tests.
    std::map<std::string, std::vector<std::string>> playlistTracks() const;
    std::vector<std::string> streamingServicesSet() const;

private:
    struct Link {
        std::string username;
        std::string token;
        double expiration = 0;
        std::string playlistId;
        std::string displayName;
        bool connected = false; // the account server was told of it
    };
    void answerAccountMethod(ServiceExchange& exchange, const std::string& method);
    void answerWebAPI(ServiceExchange& exchange);
    // With mutex_ held; false when the path is none of these.
    bool answerListening(ServiceExchange& exchange, const Link& link);
    const Playlist* playlist(const std::string& id) const;
    std::string trackJSON(const std::string& playlistID, const std::string& album, int index,
                          const std::optional<std::string>& uri = std::nullopt) const;
    std::string trackPageJSON(const std::string& origin, const Playlist& playlist, int offset, int limit) const;
    std::string playlistJSON(const Playlist& playlist, const std::string& owner, const std::string& origin) const;
    Link* linkForToken(const std::string& authorization); // with mutex_ held
    static std::map<std::string, std::string> serviceRecord(const Link& link);

    UserOfRequest userOfRequest_;
    RecordService recordService_;
    mutable std::mutex mutex_;
    bool premium_ = true;
    std::set<std::string> codes_;       // issued, not yet exchanged
    std::map<std::string, Link> links_; // by account-server user
    std::map<std::string, std::vector<std::string>> tracks_;
    std::vector<std::string> servicesSet_;
    std::vector<Playlist> playlists_{{"evening7x", "Evening Mix", 250}, {"three", "Three Songs", 3}, {"walk", "Walking", 12}};
    std::optional<int> failingTrackPageOffset_;
    std::vector<std::pair<std::string, std::string>> audioGrants_; // grant and track, oldest first
    RespondAudio respondAudio_;
};

} // namespace service
