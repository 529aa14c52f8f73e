#include "Classes/player/VQDPlayerServicesHookup.h"

#include "Classes/player/VQDQueryPlayerService.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"

void VQDPlayerServicesHookup::install() {
    VQDPlayerCoordinator::setPlayerServiceMaker(VQDPlayerServiceTypeQuery,
                                                [] { return std::make_shared<VQDQueryPlayerService>(); });
}
