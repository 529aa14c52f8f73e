#include "platform/display/ScreenFrame.h"

#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"

#include <SDL.h>
#include <cairo.h>

#include <cmath>
#include <cstdint>

namespace platform {

namespace {

// cairo's ARGB32 is a native-endian 32-bit word per pixel, as SDL's ARGB8888 is, and as its
// RGB888 is with the alpha byte unused. The window's own format when it is one of them, so the
// copy to the window converts no pixels.
std::uint32_t textureFormat(SDL_Renderer* renderer) {
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    const std::uint32_t windowFormat = window ? SDL_GetWindowPixelFormat(window) : std::uint32_t{SDL_PIXELFORMAT_UNKNOWN};
    SDL_RendererInfo info;
    if (windowFormat == SDL_PIXELFORMAT_RGB888 && SDL_GetRendererInfo(renderer, &info) == 0)
        for (std::uint32_t i = 0; i < info.num_texture_formats; ++i)
            if (info.texture_formats[i] == SDL_PIXELFORMAT_RGB888) return SDL_PIXELFORMAT_RGB888;
    return SDL_PIXELFORMAT_ARGB8888;
}

} // namespace

ScreenFrame::ScreenFrame(SDL_Renderer* renderer, Size points, double pixelScale)
    : renderer_(renderer), width_(std::max(1, int(std::lround(points.width * pixelScale)))),
      height_(std::max(1, int(std::lround(points.height * pixelScale)))), scale_(pixelScale) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
    }
    texture_ = SDL_CreateTexture(renderer_, textureFormat(renderer_), SDL_TEXTUREACCESS_STREAMING, width_, height_);
    // The frame is opaque (drawn over black): copied, never blended over what was there.
    if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
}

ScreenFrame::~ScreenFrame() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (surface_) cairo_surface_destroy(surface_);
}

void ScreenFrame::draw(Window* window) {
    sequence_.checkCalledOnValidSequence();
    if (!surface_) return;
    cairo_t* cr = cairo_create(surface_);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    if (window) {
        window->layoutIfNeeded();
        cairo_scale(cr, scale_, scale_);
        ViewRenderer::drawAtOrigin(*window, cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
}

bool ScreenFrame::upload() {
    sequence_.checkCalledOnValidSequence();
    if (!isUsable()) return false;
    if (SDL_UpdateTexture(texture_, nullptr, cairo_image_surface_get_data(surface_), cairo_image_surface_get_stride(surface_)) !=
        0)
        return false;
    return SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) == 0;
}

} // namespace platform
