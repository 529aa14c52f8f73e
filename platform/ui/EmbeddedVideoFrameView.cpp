/*
 * Draws a video's frame, or a shade while there is none, in a band across the view, then the play
 * mark and the progress bar over it. The setters store a value and ask for a redraw only when it
 * changed. Drawing works the layout out afresh from the bounds, so a resize needs no other update
 * here.
 */
#include "platform/ui/EmbeddedVideoFrameView.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>

namespace platform {

// A 320 by 480 view gives a height of 180 at y 150. A 320 by 100 view caps the height at 100 and
// keeps the full width, so the band is then wider than 16:9.
Rect EmbeddedVideoFrameView::pictureRect() const {
    const double width = bounds().width();
    const double height = std::min(bounds().height(), width * 9 / 16);
    return {0, std::floor((bounds().height() - height) / 2), width, height};
}

void EmbeddedVideoFrameView::setState(bool playing, double progress) {
    // NaN would pass through clamp and never equal the stored value, forcing a redraw on each
    // call; it and the infinities become 0.
    progress = std::clamp(std::isfinite(progress) ? progress : 0.0, 0.0, 1.0);
    if (playing == playing_ && progress == progress_) return;
    playing_ = playing;
    progress_ = progress;
    setNeedsDisplay();
}

void EmbeddedVideoFrameView::setPicture(std::shared_ptr<const VideoFrame> picture) {
    // Compares pointers, not pixels, so a new frame must come as a new object to be drawn.
    if (picture == picture_) return;
    picture_ = std::move(picture);
    setNeedsDisplay();
}

namespace {

// The frame fitted in the rectangle, its shape kept, over black.
void drawVideoFrame(cairo_t* cr, const Rect& area, const VideoFrame& frame) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_rectangle(cr, area.x(), area.y(), area.width(), area.height());
    cairo_fill(cr);
    // Cairo reads by stride and height, so a frame whose stride differs or whose buffer is too
    // short is left black.
    if (frame.stride != cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, frame.width) ||
        frame.pixels.size() < static_cast<std::size_t>(frame.stride) * static_cast<std::size_t>(frame.height))
        return;
    // Cairo only reads the pixels of a surface used as a source.
    cairo_surface_t* image = cairo_image_surface_create_for_data(const_cast<unsigned char*>(frame.pixels.data()),
                                                                 CAIRO_FORMAT_RGB24, frame.width, frame.height, frame.stride);
    // The smaller ratio keeps the whole frame visible: 640 by 480 in 320 by 180 scales by 0.375 to
    // 240 by 180, with 40 of black on each side.
    const double scale = std::min(area.width() / frame.width, area.height() / frame.height);
    const double width = frame.width * scale, height = frame.height * scale;
    cairo_save(cr);
    cairo_rectangle(cr, area.x(), area.y(), area.width(), area.height());
    cairo_clip(cr);
    cairo_translate(cr, area.x() + (area.width() - width) / 2, area.y() + (area.height() - height) / 2);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    // Repeats the edge pixels outwards, so that smoothing does not blend the frame's border with
    // transparency.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, frame.width, frame.height);
    cairo_fill(cr);
    cairo_restore(cr);
    // The surface borrows the frame's pixels and must not outlive them; the restore above has
    // already dropped it as the context's source.
    cairo_surface_destroy(image);
}

} // namespace

void EmbeddedVideoFrameView::drawRect(cairo_t* cr, const Rect&) {
    const Rect picture = pictureRect();
    if (picture.width() <= 0 || picture.height() <= 0) return;
    if (picture_) {
        drawVideoFrame(cr, picture, *picture_);
    } else {
        // The frame before the video's picture comes: a dark shade, lighter at the top.
        cairo_pattern_t* shade = cairo_pattern_create_linear(0, picture.y(), 0, picture.y() + picture.height());
        cairo_pattern_add_color_stop_rgb(shade, 0, 0.17, 0.17, 0.18);
        cairo_pattern_add_color_stop_rgb(shade, 1, 0.08, 0.08, 0.09);
        cairo_set_source(cr, shade);
        cairo_rectangle(cr, picture.x(), picture.y(), picture.width(), picture.height());
        cairo_fill(cr);
        cairo_pattern_destroy(shade);
    }

    // The play mark: a dark disc with a white ring, a triangle or two bars; a playing picture
    // is left clear.
    if (!(picture_ && playing_)) drawPlayMark(cr, picture);

    // The progress bar along the picture's foot: the part played in the application's orange.
    const double bar = 4, y = picture.y() + picture.height() - bar;
    cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
    cairo_rectangle(cr, picture.x(), y, picture.width(), bar);
    cairo_fill(cr);
    const double played = picture.width() * progress_;
    cairo_set_source_rgb(cr, 248 / 255.0, 159 / 255.0, 30 / 255.0);
    cairo_rectangle(cr, picture.x(), y, played, bar);
    cairo_fill(cr);
    cairo_arc(cr, picture.x() + played, y + bar / 2, 6, 0, 2 * M_PI);
    cairo_fill(cr);
}

void EmbeddedVideoFrameView::drawPlayMark(cairo_t* cr, const Rect& picture) const {
    const double cx = picture.midX(), cy = picture.midY();
    // A quarter of the height, up to 32: a height of 100 gives 25, and 180 gives 32.
    const double r = std::min(32.0, picture.height() / 4);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
    // Keeps the circle as the current path, so the stroke below can draw the ring on it.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    if (playing_) {
        const double w = r * 0.22, h = r * 0.9;
        // The bars span -1.6w to -0.6w and 0.6w to 1.6w about the centre, filled with the ring's
        // white.
        cairo_rectangle(cr, cx - w * 1.6, cy - h / 2, w, h);
        cairo_rectangle(cr, cx + w * 0.6, cy - h / 2, w, h);
    } else {
        // The corners' x offsets, -0.6s twice and 1.1s, average close to 0, so the triangle looks
        // centred in the disc.
        const double s = r * 0.5;
        cairo_move_to(cr, cx - s * 0.6, cy - s);
        cairo_line_to(cr, cx + s * 1.1, cy);
        cairo_line_to(cr, cx - s * 0.6, cy + s);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
}

} // namespace platform
