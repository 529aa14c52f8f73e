#pragma once

#include "platform/foundation/VideoFrame.h"
#include "platform/ui/View.h"

#include <memory>

namespace platform {

// The embedded player's picture: a 16:9 frame across the view's width, centred, showing the
// video's current frame fitted in it (a dark shade before the first), with the play mark in its
// middle (two bars while playing with no picture yet; none over a playing picture) and the
// progress bar along its foot. The player view sets the state and the frame; each change is a
// request to be drawn again, nothing more. Main thread only.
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
    const std::shared_ptr<const VideoFrame>& picture() const { return picture_; }
    void setPicture(std::shared_ptr<const VideoFrame> picture);

    void drawRect(cairo_t* cr, const Rect& rect) override;

private:
    void drawPlayMark(cairo_t* cr, const Rect& picture) const;

    bool playing_ = false;
    double progress_ = 0;
    std::shared_ptr<const VideoFrame> picture_;
};

} // namespace platform
