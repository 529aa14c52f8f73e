#pragma once

#include "platform/foundation/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class ViewController;
}

// Values every view controller carries for analytics, playback and the voice front end, kept
// in the controller's attached values. Each reads none (or NO) until set; setting none clears.

std::optional<std::string> logGAEventPageIdentity(const platform::ViewController& controller);
void setLogGAEventPageIdentity(platform::ViewController& controller, std::optional<std::string> identity);
std::optional<std::string> logGAEventCardIdentity(const platform::ViewController& controller);
void setLogGAEventCardIdentity(platform::ViewController& controller, std::optional<std::string> identity);
std::optional<std::string> logPageItemID(const platform::ViewController& controller);
void setLogPageItemID(platform::ViewController& controller, std::optional<std::string> itemID);
std::optional<std::string> logPageItemIDType(const platform::ViewController& controller);
void setLogPageItemIDType(platform::ViewController& controller, std::optional<std::string> itemIDType);
std::optional<std::string> logPageURL(const platform::ViewController& controller);
void setLogPageURL(platform::ViewController& controller, std::optional<std::string> url);

// Stored as a number; NO when unset or not a number.
bool autoPlayPlaylist(const platform::ViewController& controller);
void setAutoPlayPlaylist(platform::ViewController& controller, bool autoPlay);
std::optional<std::string> autoPlayPlaylistPreferredMusicSourceID(const platform::ViewController& controller);
void setAutoPlayPlaylistPreferredMusicSourceID(platform::ViewController& controller, std::optional<std::string> sourceID);
bool shufflePlaylist(const platform::ViewController& controller);
void setShufflePlaylist(platform::ViewController& controller, bool shuffle);
// The player coordinator's loop mode to apply (0 off, 1 single song, 2 all).
std::optional<std::int64_t> playlistRepeatMode(const platform::ViewController& controller);
void setPlaylistRepeatMode(platform::ViewController& controller, std::optional<std::int64_t> mode);

std::optional<platform::Dictionary> quillonetConversationState(const platform::ViewController& controller);
void setQuillonetConversationState(platform::ViewController& controller, std::optional<platform::Dictionary> state);
std::optional<std::string> quillonetContentType(const platform::ViewController& controller);
void setQuillonetContentType(platform::ViewController& controller, std::optional<std::string> type);
std::optional<std::string> quillonetSubContentType(const platform::ViewController& controller);
void setQuillonetSubContentType(platform::ViewController& controller, std::optional<std::string> type);
std::optional<std::vector<std::string>> quilloTrackIDs(const platform::ViewController& controller);
void setQuilloTrackIDs(platform::ViewController& controller, std::optional<std::vector<std::string>> ids);
std::optional<std::vector<std::string>> quilloArtistIDs(const platform::ViewController& controller);
void setQuilloArtistIDs(platform::ViewController& controller, std::optional<std::vector<std::string>> ids);
std::optional<std::vector<std::string>> quilloAlbumIDs(const platform::ViewController& controller);
void setQuilloAlbumIDs(platform::ViewController& controller, std::optional<std::vector<std::string>> ids);
std::optional<platform::Dictionary> quilloPlaylistIDs(const platform::ViewController& controller);
void setQuilloPlaylistIDs(platform::ViewController& controller, std::optional<platform::Dictionary> ids);

// 0 no player showing, 1 mini player, 2 full-screen player, 3 its queue. A screen that sets its
// own state answers that; otherwise 1 while the coordinator's player state is 3, 4 or 5, else 0.
std::int64_t quilloPlayerViewState(const platform::ViewController& controller);
void setQuilloPlayerViewState(platform::ViewController& controller, std::optional<std::int64_t> state);
