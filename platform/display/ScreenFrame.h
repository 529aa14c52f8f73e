#pragma once

#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/Geometry.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _cairo_surface cairo_surface_t;

namespace platform {

class Window;

// One frame of the screen on the display: the key window (with the windows above its level) laid
// out and drawn by the view renderer at pixelScale pixels per point into an image, which is then
// uploaded into a streaming texture of the renderer and copied to its target. The renderer is
// the caller's and outlives the frame. Main thread only.
class ScreenFrame {
public:
    ScreenFrame(SDL_Renderer* renderer, Size points, double pixelScale);
    ~ScreenFrame();
    ScreenFrame(const ScreenFrame&) = delete;
    ScreenFrame& operator=(const ScreenFrame&) = delete;

    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    double pixelScale() const { return scale_; }
    // Whether the image and texture could be made.
    bool isUsable() const { return surface_ && texture_; }

    // Lays out and draws the window over the screen's black; nothing but black without one.
    void draw(Window* window);
    // Copies the image into the texture and the texture over the whole of the renderer's target,
    // replacing what it held (the caller presents); false when the texture cannot take it.
    bool upload();

private:
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    cairo_surface_t* surface_ = nullptr;
    int width_;
    int height_;
    double scale_;
    SequenceChecker sequence_;
};

} // namespace platform
