/*
 * Runs one asynchronous add: start() leads into addTrackToPlaylist(), and the account manager's
 * callback ends the task, which it holds only weakly in the meantime.
 */
#include "Classes/streaming/VQUGlobalUITaskAddTrackToSpotifyPlaylist.h"

#include "Classes/account/VQSpotifyAccountManager.h"
#include "Classes/analytics/VQInAppAnalytics.h"
#include "Classes/app/VQSession.h"

void VQUGlobalUITaskAddTrackToSpotifyPlaylist::start() {
    if (isCancelled() || isFinished()) return;
    markTaskAsExecuting();
    addTrackToPlaylist();
}

void VQUGlobalUITaskAddTrackToSpotifyPlaylist::addTrackToPlaylist() {
    auto account = VQSession::sharedInstance()->spotifyAccountManager();
    if (!spotifyTrackID_ || !account || !account->isLoggedIn()) {
        markTaskAsFinished();
        return;
    }
    // The task must be owned by a shared_ptr by now; otherwise this pointer is empty and the
    // callback returns without finishing it.
    std::weak_ptr<VQUGlobalUITask> weak = weak_from_this();
    account->addTrackToPlaylistWithSpotifyId(*spotifyTrackID_, [weak](bool success, const std::optional<platform::Error>&) {
        auto self = std::static_pointer_cast<VQUGlobalUITaskAddTrackToSpotifyPlaylist>(weak.lock());
        if (!self) return;
        // A task cancelled during the request keeps its NotFinished status and counts nothing, yet
        // it is still marked finished below.
        if (!self->isCancelled()) {
            self->status_ = success ? VQUGlobalUITaskAddTrackToSpotifyPlaylistStatusAdded
                                    : VQUGlobalUITaskAddTrackToSpotifyPlaylistStatusFailed;
            if (success) VQInAppAnalytics::incrementValueBy(1, kAddedProfileAttribute);
        }
        self->markTaskAsFinished();
    });
}
