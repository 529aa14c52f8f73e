#include "platform/ui/Screen.h"

#include "platform/foundation/ResetRegistry.h"
#include "platform/system/Device.h"
#include "platform/ui/StatusBar.h"

#include <mutex>
#include <optional>

namespace platform {

namespace {
std::mutex screenBoundsMutex;
std::optional<Rect> screenBoundsOverride;
[[maybe_unused]] const bool screenResetRegistered = ResetRegistry::add([] { Screen::setBoundsForTesting(std::nullopt); });
} // namespace

Rect Screen::bounds() {
    {
        std::lock_guard lock(screenBoundsMutex);
        if (screenBoundsOverride) return *screenBoundsOverride;
    }
    if (Device::userInterfaceIdiom() == UserInterfaceIdiom::Pad) return {0, 0, 768, 1024};
    return {0, 0, 375, 667};
}

void Screen::setBoundsForTesting(std::optional<Rect> bounds) {
    std::lock_guard lock(screenBoundsMutex);
    screenBoundsOverride = bounds;
}

double Screen::statusBarHeight() { return StatusBar::frame().height(); }

} // namespace platform
