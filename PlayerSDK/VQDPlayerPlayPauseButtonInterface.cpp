/*
 * Holds one process-wide maker, through which rows get buttons without depending on the class that
 * implements them.
 */
#include "PlayerSDK/VQDPlayerPlayPauseButtonInterface.h"

#include "platform/foundation/ResetRegistry.h"

namespace {
// Built on first use, so a maker can be installed during static initialisation, whichever file is
// initialised first.
VQDPlayerPlayPauseButtonInterface::Maker& buttonMaker() {
    static auto* maker = new VQDPlayerPlayPauseButtonInterface::Maker;
    return *maker;
}
[[maybe_unused]] const bool kPlayPauseButtonMakerReset =
    platform::ResetRegistry::add(&VQDPlayerPlayPauseButtonInterface::resetForTesting);
} // namespace

void VQDPlayerPlayPauseButtonInterface::installMaker(Maker maker) { buttonMaker() = std::move(maker); }

std::shared_ptr<VQDPlayerPlayPauseButtonInterface> VQDPlayerPlayPauseButtonInterface::makeWithStyle(long style) {
    const auto& maker = buttonMaker();
    return maker ? maker(style) : nullptr;
}

void VQDPlayerPlayPauseButtonInterface::resetForTesting() { buttonMaker() = nullptr; }
