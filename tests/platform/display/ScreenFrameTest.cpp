#include "platform/display/ScreenFrame.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace platform;

// A window with a red view and a translucent white one, uploaded into a target filled with
// blue on SDL's stand-in display (its window surface is plain memory in the window's format):
// colours in their channels whatever the texture's format, the translucent view over the
// screen's black, and nothing of the blue showing through.
TEST(ScreenFrameTest, TheWindowShowsTheFrameAsDrawnOverWhatItHeld) {
    TestEnvironment env;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* sdlWindow = SDL_CreateWindow("frame", 0, 0, 40, 20, 0);
    ASSERT_TRUE(sdlWindow) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateRenderer(sdlWindow, -1, 0);
    ASSERT_TRUE(renderer) << SDL_GetError();
    {
        auto window = std::make_shared<Window>(Rect{0, 0, 20, 10});
        window->makeKeyAndVisible();
        auto red = std::make_shared<View>(Rect{0, 0, 10, 10});
        red->setBackgroundColor(Color::colorWithRed(1, 0, 0, 1));
        window->addSubview(red);
        auto veil = std::make_shared<View>(Rect{10, 0, 5, 10});
        veil->setBackgroundColor(Color::colorWithRed(1, 1, 1, 0.5));
        window->addSubview(veil);
        ScreenFrame frame(renderer, {20, 10}, 2);
        ASSERT_TRUE(frame.isUsable());
        frame.draw(window.get());
        SDL_SetRenderDrawColor(renderer, 0, 0, 255, 255);
        SDL_RenderClear(renderer);
        ASSERT_TRUE(frame.upload());
        std::vector<std::uint32_t> pixels(40 * 20);
        ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 40 * 4), 0) << SDL_GetError();
        auto rgb = [&](int x, int y) { return pixels[std::size_t(y * 40 + x)] & 0xffffff; };
        EXPECT_EQ(rgb(5, 10), 0xff0000u) << "the red view";
        const std::uint32_t veiled = rgb(25, 10);
        EXPECT_NEAR(int(veiled >> 16), 128, 2) << "white at half over black";
        EXPECT_EQ(veiled >> 16, veiled & 0xff);
        EXPECT_EQ(rgb(35, 10), 0u) << "the screen's black, not the blue the target held";
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(sdlWindow);
    SDL_Quit();
}
