#pragma once

#include "Classes/playerscreens/controls/VQDPlayerUIScrubBar.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <vector>

// The scrub bar in each of its layouts, one under the other, on the player's dark background.
// For `varnello screen`.
class VQUScrubBarScreen : public platform::ViewController {
public:
    void loadView() override;
    const std::vector<std::shared_ptr<VQDPlayerUIScrubBar>>& bars() const { return bars_; }

private:
    std::vector<std::shared_ptr<VQDPlayerUIScrubBar>> bars_;
};
