#pragma once

#include <memory>

namespace platform {
class View;
}

// A row's picture dims to 0.4 while the row is selected or highlighted and comes back to 1.0,
// over 0.3 seconds when animated.
void vqu_dimRowImage(const std::shared_ptr<platform::View>& image, bool dimmed, bool animated);
