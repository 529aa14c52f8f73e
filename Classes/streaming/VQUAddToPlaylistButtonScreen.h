#pragma once

#include "Classes/streaming/VQUAddToPlaylistButton.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <vector>

// Track rows with their add-to-playlist buttons and the state each is in: no track, a track
// the streaming service has and one it lacks. For `varnello screen`.
class VQUAddToPlaylistButtonScreen : public platform::ViewController {
public:
    void loadView() override;
    const std::vector<std::shared_ptr<VQUAddToPlaylistButton>>& buttons() const { return buttons_; }

private:
    std::vector<std::shared_ptr<VQUAddToPlaylistButton>> buttons_;
};
