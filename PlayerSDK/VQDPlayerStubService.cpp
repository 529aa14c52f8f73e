#include "PlayerSDK/VQDPlayerStubService.h"

#include "PlayerSDK/VQDPlayerCoordinator.h"

namespace {

// The entry the real service of the type makes, so that a menu lists a back end not yet
// installed as it will look.
VQDAudioPlayerPopupMenuItemConfigPtr stubServiceMenuEntry(std::int64_t type) {
    // Keeps the type and the final flag the same for the three named services, leaving only the
    // text and two image names to vary.
    auto entry = [type](std::string text, const char* image, const char* switcher) {
        return VQDAudioPlayerPopupMenuItemConfig::initWithMenuImages(type, std::move(text), image, switcher, false);
    };
    switch (type) {
    case VQDPlayerServiceTypeYouTube:
        return entry("YouTube", "ic_btn_stream_service_drop_down_youtube", "ic_btn_stream_service_youtube");
    case VQDPlayerServiceTypeSpotify:
        return entry("Spotify", "ic_btn_stream_service_drop_down_spotify", "ic_btn_stream_service_spotify");
    case VQDPlayerServiceTypeAppleMusic:
        return entry("Apple Music", "ic_btn_stream_service_drop_down_apple-music", "ic_btn_stream_service_apple_music");
    // Preview, query and any unlisted type land here and get an entry with empty text and no
    // images.
    default: return VQDAudioPlayerPopupMenuItemConfig::initWithMenuImages(type, {}, std::nullopt, std::nullopt, true);
    }
}

} // namespace

VQDPlayerStubService::VQDPlayerStubService(std::int64_t type)
    : type_(type), menuItemConfig_(stubServiceMenuEntry(type)), player_(std::make_shared<StubPlayer>(type)) {}

std::string VQDPlayerStubService::playerTypeString() const {
    // A type the coordinator has no string for gives an empty string.
    return VQDPlayerCoordinator::playerTypeStringFromPlayerType(type_).value_or("");
}

std::shared_ptr<VQDPeravoLyricsAligner>
VQDPlayerStubService::lyricsAlignerForMediaContainer(const std::shared_ptr<VQDMediaContainer>& container) const {
    // Other types go on to the base, which still gives none without a container or an installed
    // maker.
    if (type_ == VQDPlayerServiceTypePreview || type_ == VQDPlayerServiceTypeYouTube) return nullptr;
    return VQDPlayerService::lyricsAlignerForMediaContainer(container);
}

std::string VQDPlayerStubService::displayName() const { return displayNameForType(type_); }

// Static, so a name can be had without building a service and its player.
std::string VQDPlayerStubService::displayNameForType(std::int64_t type) {
    switch (type) {
    case VQDPlayerServiceTypePreview: return "Preview";
    case VQDPlayerServiceTypeYouTube: return "YouTube";
    case VQDPlayerServiceTypeQuery: return "Query";
    case VQDPlayerServiceTypeSpotify: return "Spotify";
    case VQDPlayerServiceTypeAppleMusic: return "Apple Music";
    default: return {};
    }
}
