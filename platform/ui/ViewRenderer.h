#pragma once

#include "platform/foundation/Result.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <filesystem>

namespace platform {

// Draws a view tree through cairo: backgrounds, rounded corners, borders, clipping, alpha,
// transforms, images and text. The tree is laid out first.
class ViewRenderer {
public:
    // The view's bounds at scale pixels per point, written as PNG.
    static Status renderToPNG(View& view, const std::filesystem::path& path, double scale = 1);
    // The same as PNG bytes in memory.
    static Result<Data> renderToPNGData(View& view, double scale = 1);
    // A snapshot of the view's bounds with its whole tree, at scale pixels per point; none when
    // the size is empty or too large.
    static std::shared_ptr<const Image> snapshotImage(View& view, double scale);
    // A view showing the view's tree as it looks now, at the screen's scale, its frame the view's
    // bounds size at the origin (a transition flies it in place of the view); none when nothing
    // can be drawn.
    static ViewPtr snapshotView(View& view);
    // Draws the laid-out view with cr as its PNG shows it: its bounds at the origin, and for a
    // window the windows above its level over it (the screen, for the display).
    static void drawAtOrigin(View& view, cairo_t* cr);
    // Draws the view and its subviews with cr in the view's superview coordinates.
    static void draw(View& view, cairo_t* cr);
};

} // namespace platform
