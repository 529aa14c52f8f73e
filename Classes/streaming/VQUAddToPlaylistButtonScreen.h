#pragma once

#include "Classes/streaming/VQUAddToPlaylistButton.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <vector>

// A page of track rows, each with its add-to-playlist button and, under its title, what the
// button does in the state it is in: a track the streaming service has and one it lacks. Pushed
// by `varnello screen add-to-playlist`; main thread only, as every page.
class VQUAddToPlaylistButtonScreen : public platform::ViewController {
public:
    VQUAddToPlaylistButtonScreen();
    void loadView() override;
    void viewWillLayoutSubviews() override;
    const std::vector<std::shared_ptr<VQUAddToPlaylistButton>>& buttons() const { return buttons_; }

private:
    platform::ViewPtr rows_;
    std::vector<std::shared_ptr<VQUAddToPlaylistButton>> buttons_;
    platform::SequenceChecker mainSequence_;
};
