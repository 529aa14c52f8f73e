#include "PlayerSDK/VQDPlayerStubService.h"

#include "PlayerSDK/VQDPlayerCoordinator.h"

VQDPlayerStubService::VQDPlayerStubService(std::int64_t type)
    : type_(type),
      menuItemConfig_(VQDAudioPlayerPopupMenuItemConfig::initWithMenuImages(type, {}, std::nullopt, std::nullopt, true)),
      player_(std::make_shared<StubPlayer>(type)) {}

std::string VQDPlayerStubService::playerTypeString() const {
    return VQDPlayerCoordinator::playerTypeStringFromPlayerType(type_).value_or("");
}

std::string VQDPlayerStubService::displayName() const {
    switch (type_) {
    case VQDPlayerServiceTypePreview: return "Preview";
    case VQDPlayerServiceTypeYouTube: return "YouTube";
    case VQDPlayerServiceTypeQuery: return "Query";
    case VQDPlayerServiceTypeSpotify: return "Spotify";
    case VQDPlayerServiceTypeAppleMusic: return "Apple Music";
    default: return {};
    }
}
