/*
 * Supplies the defaults a playback service inherits: some abort, the others give an empty result.
 * Controls views and lyrics aligners come from two makers shared by all services, so installing
 * one affects every service at once. Playlist loads that have nothing to offer still call their
 * completion, before they return.
 */
#include "PlayerSDK/VQDPlayerService.h"

#include "Classes/ui/UIColor+VQF.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "platform/foundation/ResetRegistry.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Being noreturn, it lets the functions below end without returning a value, even those that
// return a reference.
[[noreturn]] void abortService(const char* message) {
    std::fputs(message, stderr);
    std::fputc('\n', stderr);
    std::abort();
}

struct Makers {
    VQDPlayerService::ControlsViewMaker controlsView;
    VQDPlayerService::LyricsAlignerMaker lyricsAligner;
};

Makers& makers() {
    static Makers m;
    [[maybe_unused]] static const bool registered = platform::ResetRegistry::add(&VQDPlayerService::resetForTesting);
    return m;
}

} // namespace

void VQDPlayerService::setGenericControlsViewMaker(ControlsViewMaker maker) { makers().controlsView = std::move(maker); }
void VQDPlayerService::setPlayerLyricsAlignerMaker(LyricsAlignerMaker maker) { makers().lyricsAligner = std::move(maker); }

void VQDPlayerService::resetForTesting() {
    auto& m = makers();
    m.controlsView = nullptr;
    m.lyricsAligner = nullptr;
}

VQDPlayerService::VQDPlayerService() : progressColor_(vqf_colorFromString("ch,fb9a34")) {}

// Called by the base's own controlsViewForItemAtIndex, so a subclass that keeps that method needs
// this override too.
std::int64_t VQDPlayerService::playerType() const { abortService("Subclasses should override this property."); }

const VQDAudioPlayerPopupMenuItemConfigPtr& VQDPlayerService::menuItemConfig() const {
    abortService("Subclass should override this method.");
}

std::shared_ptr<VQDPeravoLyricsAligner>
VQDPlayerService::lyricsAlignerForMediaContainer(const std::shared_ptr<VQDMediaContainer>& container) const {
    if (!container || !makers().lyricsAligner) return nullptr;
    return makers().lyricsAligner(container);
}

std::shared_ptr<VQDAudioPlayer> VQDPlayerService::player() const { abortService("Subclasses should override this property."); }

std::shared_ptr<VQDPlayerUIControlsView> VQDPlayerService::controlsViewForItemAtIndex(std::int64_t index) const {
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    const auto& queue = coordinator->queue();
    // The size is cast to the signed type of the index for the comparison. With three entries,
    // indexes 0 to 2 pass, while -1 and 3 give null.
    if (!queue || index < 0 || index >= static_cast<std::int64_t>(queue->size()) || !makers().controlsView) return nullptr;
    return makers().controlsView(playerType(), index);
}

void VQDPlayerService::loadPlaylists(std::int64_t, PlaylistsCompletion completion) {
    if (completion) completion(nullptr, std::nullopt, std::nullopt);
}

void VQDPlayerService::loadMorePlaylists(Collection, MorePlaylistsCompletion completion) {
    if (completion) completion(nullptr, std::nullopt);
}

// Reached from VQDPlayerPlaylist::loadItems. The base hands out no playlists, so a subclass that
// does must override this as well.
void VQDPlayerService::loadPlaylistItems(const VQDPlayerPlaylist&, VQDPlaylist::LoadCompletion) {
    abortService("Subclasses should override this property if playlists property is overriden.");
}

void VQDPlayerService::loadPlaylistWithURI(const std::string&, PlaylistCompletion completion) {
    if (completion) completion(nullptr);
}
