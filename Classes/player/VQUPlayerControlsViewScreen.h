#pragma once

#include "Classes/playerscreens/controls/VQDPlayerUIControlsView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <vector>

// The compact controls view of each entry of the coordinator's queue, as the services make
// them: each at the floating player's 16:9 size, and the first once more as a 70-point strip.
// For `varnello screen`.
class VQUPlayerControlsViewScreen : public platform::ViewController {
public:
    void loadView() override;
    const std::vector<std::shared_ptr<VQDPlayerUIControlsView>>& controlsViews() const { return controlsViews_; }

private:
    std::vector<std::shared_ptr<VQDPlayerUIControlsView>> controlsViews_;
};
