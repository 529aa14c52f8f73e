#include "platform/ui/Screen.h"

#include "platform/system/Device.h"
#include "platform/ui/StatusBar.h"

namespace platform {

Rect Screen::bounds() {
    if (Device::userInterfaceIdiom() == UserInterfaceIdiom::Pad) return {0, 0, 768, 1024};
    return {0, 0, 375, 667};
}

double Screen::statusBarHeight() { return StatusBar::frame().height(); }

} // namespace platform
