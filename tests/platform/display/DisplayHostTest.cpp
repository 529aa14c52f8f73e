#include "platform/display/DisplayHost.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>

using namespace platform;

// Work queued before the loop starts (the launch's) comes after the first frame only when a
// screen presented whole over the root hides what that work builds; otherwise the first frame
// waits for it, so a page filled in by queued work is never shown half built.
TEST(DisplayHostTest, TheFirstFrameComesBeforeQueuedWorkOnlyWhenAScreenCoversTheRoot) {
    struct Case {
        const char* name;
        std::optional<ModalPresentationStyle> presented;
        std::uint64_t framesBeforeWork;
    };
    const Case cases[] = {
        {"nothing presented", std::nullopt, 0},
        {"a full-screen screen", ModalPresentationStyle::FullScreen, 1},
        {"a screen over the root, which shows through", ModalPresentationStyle::OverFullScreen, 0},
    };
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TestEnvironment env;
        auto host = DisplayHost::open({1});
        ASSERT_TRUE(host) << host.error().description;
        auto window = std::make_shared<Window>(Rect{{0, 0}, Screen::bounds().size});
        auto root = std::make_shared<ViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        if (test.presented) {
            auto sheet = std::make_shared<ViewController>();
            sheet->setModalPresentationStyle(*test.presented);
            ASSERT_TRUE(root->presentViewController(sheet, false));
        }
        std::optional<std::uint64_t> framesAtWork;
        RunLoop::main().perform([&] {
            framesAtWork = (*host)->framesPresented();
            (*host)->stop();
        });
        (*host)->run();
        ASSERT_TRUE(framesAtWork);
        EXPECT_EQ(*framesAtWork, test.framesBeforeWork);
    }
}
