// One frame of the window showing a scrolled page of card cells, as the display host makes it:
// the page moves by a flick's step, the window is laid out, drawn at scale 2 and uploaded to the
// window's texture and presented; against bare cairo and Pango drawing the same cells of the same
// band into an SDL texture, presented the same way (the texture covers the window, so neither
// side clears it first). The window is SDL's offscreen one with its software renderer, so no
// display is needed and both sides pay the same upload. Counter "per_frame": the time of one
// frame (the goal: 8 ms, and within 1.5x of the bare side).
// "BM_..._StandInPresent" keep SDL's default for that window: its surface is a texture of a
// second, GL renderer (on the CPU where there is no GPU), which costs each present about 20 ms
// that neither side's drawing causes; the plain pair presents the window's own surface.
#include "CardCellsScreen.h"
#include "platform/display/ScreenFrame.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace windowframebench {

constexpr double kWidth = 375, kHeight = 667, kStep = 24;
constexpr int kRows = 60;
using cardcells::kScale;

// An offscreen window and its software renderer, for one benchmark.
struct OffscreenWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    explicit OffscreenWindow(bool standInPresent) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, standInPresent ? "1" : "0");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        window = SDL_CreateWindow("bench", 0, 0, int(kWidth * kScale), int(kHeight * kScale), 0);
        if (window) renderer = SDL_CreateRenderer(window, -1, 0);
    }
    ~OffscreenWindow() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

// The next offset of a flick that turns at either end.
struct Flick {
    double y = 0, direction = 1, end;
    explicit Flick(double end) : end(end) {}
    double next() {
        if (y + direction * kStep > end || y + direction * kStep < 0) direction = -direction;
        return y += direction * kStep;
    }
};

void perFrame(benchmark::State& state) {
    state.counters["per_frame"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void windowFrameOfScrolledCards(benchmark::State& state, bool standInPresent) {
    platform::TestEnvironment env;
    OffscreenWindow display(standInPresent);
    if (!display.renderer) return state.SkipWithError(SDL_GetError());
    auto window = std::make_shared<platform::Window>(platform::Rect{0, 0, kWidth, kHeight});
    window->makeKeyAndVisible();
    auto page = std::make_shared<platform::ScrollView>(window->bounds());
    window->addSubview(page);
    cardcells::Screen screen = cardcells::screenOfCells(kRows, kWidth);
    page->addSubview(screen.root);
    page->setContentSize(screen.root->frame().size);
    platform::ScreenFrame frame(display.renderer, {kWidth, kHeight}, kScale);
    Flick flick(page->maximumContentOffset().y);
    for (auto _ : state) {
        page->setContentOffset({0, flick.next()});
        frame.draw(window.get());
        frame.upload();
        SDL_RenderPresent(display.renderer);
    }
    perFrame(state);
}

// The texture as a program that knows its frame is opaque makes it: in the window's format when
// that is a 32-bit one like cairo's, copied without blending.
SDL_Texture* bareTexture(const OffscreenWindow& display, int width, int height) {
    const Uint32 format =
        SDL_GetWindowPixelFormat(display.window) == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
    SDL_Texture* texture = SDL_CreateTexture(display.renderer, format, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    return texture;
}

void windowFrameOfScrolledCardsCairoPango(benchmark::State& state, bool standInPresent) {
    platform::TestEnvironment env;
    OffscreenWindow display(standInPresent);
    if (!display.renderer) return state.SkipWithError(SDL_GetError());
    const cardcells::Screen screen = cardcells::screenOfCells(kRows, kWidth);
    const int width = int(kWidth * kScale), height = int(kHeight * kScale);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    SDL_Texture* texture = bareTexture(display, width, height);
    cairo_surface_t* image = platform::createImageSurface(*cardcells::artwork());
    auto lock = platform::FontRegistry::shared().lock(); // the fonts' context is shared with the views
    Flick flick(kRows * cardcells::kRow - kHeight);
    for (auto _ : state) {
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, kScale, kScale);
        cardcells::drawDirectly(cr, screen, image, flick.next(), kHeight);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        SDL_UpdateTexture(texture, nullptr, cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface));
        SDL_RenderCopy(display.renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(display.renderer);
    }
    SDL_DestroyTexture(texture);
    cairo_surface_destroy(image);
    cairo_surface_destroy(surface);
    perFrame(state);
}

void BM_WindowFrameOfScrolledCards(benchmark::State& state) { windowFrameOfScrolledCards(state, false); }
BENCHMARK(BM_WindowFrameOfScrolledCards)->Unit(benchmark::kMillisecond);

void BM_WindowFrameOfScrolledCardsCairoPango(benchmark::State& state) { windowFrameOfScrolledCardsCairoPango(state, false); }
BENCHMARK(BM_WindowFrameOfScrolledCardsCairoPango)->Unit(benchmark::kMillisecond);

void BM_WindowFrameOfScrolledCards_StandInPresent(benchmark::State& state) { windowFrameOfScrolledCards(state, true); }
BENCHMARK(BM_WindowFrameOfScrolledCards_StandInPresent)->Unit(benchmark::kMillisecond);

void BM_WindowFrameOfScrolledCardsCairoPango_StandInPresent(benchmark::State& state) {
    windowFrameOfScrolledCardsCairoPango(state, true);
}
BENCHMARK(BM_WindowFrameOfScrolledCardsCairoPango_StandInPresent)->Unit(benchmark::kMillisecond);

} // namespace windowframebench
