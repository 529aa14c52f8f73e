#pragma once

#include "Classes/playerscreens/buttons/VQDPlayerPlayPauseButton.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <vector>

// Every play/pause button style in every state it can show, and its cannot-play look, on the
// pages' dark background: one row per style, one column per state. For `varnello screen`.
class VQUPlayButtonsScreen : public platform::ViewController {
public:
    static constexpr double kRowHeight = 80;
    static constexpr double kColumnWidth = 58;

    void loadView() override;
    // The buttons, row by row.
    const std::vector<std::shared_ptr<VQDPlayerPlayPauseButton>>& buttons() const { return buttons_; }

private:
    std::vector<std::shared_ptr<VQDPlayerPlayPauseButton>> buttons_;
};
