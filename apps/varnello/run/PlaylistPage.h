#pragma once

#include "platform/foundation/Value.h"

#include <functional>
#include <iosfwd>
#include <optional>

class VQUPageViewController;

// The playlist page of `varnello page`, on the main thread. A library playlist reaches the page
// as the playlists page's tap hands it over; the command names it by playlist_id=NAME with
// music_source_id=library (a streaming playlist the server names in the page instead).
namespace PlaylistPage {

using RunUntil = std::function<bool(const std::function<bool()>& ready)>;

// Hands the named library playlist to the page, with its name as the page's title. None when
// the parameters name none or it was handed over; else the exit code, its reason said on `err`.
std::optional<int> handOverLibraryPlaylist(VQUPageViewController& page, const platform::Dictionary& parameters,
                                           const RunUntil& runUntil, std::ostream& err);

// Once the page is complete: none when its playlist shows songs or it has no playlist card;
// else the exit code, its reason said on `err`.
std::optional<int> outcome(const VQUPageViewController& page, std::ostream& err);

} // namespace PlaylistPage
