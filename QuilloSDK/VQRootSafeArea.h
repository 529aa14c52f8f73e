#pragma once

#include "VQQuillo/VQMainQueue.h"
#include "platform/ui/Geometry.h"

#include <memory>

namespace platform {
class Window;
}

// Which of the application's windows the SDK's screens lay out against, and its safe-area
// insets (none before system version 11). Main thread only.
class VQ_EXPORT VQRootSafeArea {
public:
    static platform::EdgeInsets rootSafeArea();
    // Of the windows with a root controller: the key one (else the first), replaced by any later
    // one whose bottom inset is strictly larger.
    static std::shared_ptr<platform::Window> safeAreaWindow();
};
