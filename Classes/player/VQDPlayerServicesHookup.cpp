#include "Classes/player/VQDPlayerServicesHookup.h"

#include "Classes/player/VQDQueryPlayerService.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlayerPlayPauseButton.h"
#include "PlayerSDK/VQDPlayerUIGenericControlsView.h"

void VQDPlayerServicesHookup::install() {
    VQDPlayerCoordinator::setPlayerServiceMaker(VQDPlayerServiceTypeQuery,
                                                [] { return std::make_shared<VQDQueryPlayerService>(); });
    // Rows and cards get their play/pause buttons from here on.
    VQDPlayerPlayPauseButton::installMaker();
    VQDPlayerUIGenericControlsView::installMaker();
}
