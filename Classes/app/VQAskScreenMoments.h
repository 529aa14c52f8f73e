#pragma once

#include "Classes/app/VQAskCommand.h"

#include <string>

// Draws the listening screen of `varnello ask --screen` at the moments a user notices: once it
// has opened, at each new partial transcript it shows and when the search starts; then the
// screen with the answer, when the command has it shown. Main thread; does nothing without a
// screen.
class VQAskScreenMoments {
public:
    explicit VQAskScreenMoments(const VQAskCommand::Screen* screen) : screen_(screen) {}
    // At each turn of the main loop while the command waits; always false (it ends no wait).
    bool watch();
    // Once, with the answer on the screen.
    void drawAnswer();
    bool drawnAnswer() const { return drawnAnswer_; }

private:
    void draw(const std::string& moment);

    const VQAskCommand::Screen* screen_;
    int drawn_ = 0;
    bool drawnOpening_ = false;
    bool drawnSearching_ = false;
    bool drawnAnswer_ = false;
    std::string lastTranscription_;
};
