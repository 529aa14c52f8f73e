#pragma once

#include "platform/ui/View.h"

namespace platform {

// The embedded player's picture: a 16:9 frame across the view's width, centred, with the play mark
// (two bars while playing) in its middle and the progress bar along its foot. The player view
// sets the state. Main thread only.
class EmbeddedVideoFrameView : public View {
public:
    explicit EmbeddedVideoFrameView(const Rect& frame) : View(frame) {}
    std::string className() const override { return "EmbeddedVideoFrameView"; }

    // The picture's rectangle in the view for its bounds.
    Rect pictureRect() const;
    bool isPlaying() const { return playing_; }
    double progress() const { return progress_; }
    // Progress is the part played, from 0 to 1 (clamped).
    void setState(bool playing, double progress);

    void drawRect(cairo_t* cr, const Rect& rect) override;

private:
    bool playing_ = false;
    double progress_ = 0;
};

} // namespace platform
