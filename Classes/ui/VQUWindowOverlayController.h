#pragma once

#include "Classes/ui/VQUWindowViewControllerOverlay.h"
#include "platform/ui/ViewController.h"

#include <memory>

// Shows an overlay's items on the window controller: a view that lets touches through.
class VQUWindowOverlayController : public platform::ViewController {
public:
    explicit VQUWindowOverlayController(std::shared_ptr<VQUWindowViewControllerOverlay> overlay) : overlay_(std::move(overlay)) {}
    void loadView() override;
    const std::shared_ptr<VQUWindowViewControllerOverlay>& overlay() const { return overlay_; }

private:
    std::shared_ptr<VQUWindowViewControllerOverlay> overlay_;
};
