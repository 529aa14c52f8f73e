#pragma once

#include "Classes/account/VQSocialNetwork.h"

#include <map>
#include <memory>
#include <optional>

namespace platform {
class ViewController;
}

// How a composing target shows its composer: over whatever the key window shows (a controller
// presents one at a time), and away again before the post completes. Each composer on screen
// completes its own post, so a second share never takes the answer of the first. Main thread.
class VQSocialComposerPresentation {
public:
    using Completion = VQSocialNetwork::Completion;

    // False when there is no window to present in.
    [[nodiscard]] static bool presentOverKeyWindow(const std::shared_ptr<platform::ViewController>& composer);

    // Without a window to present in, the post fails (4) at once.
    void present(const std::shared_ptr<platform::ViewController>& composer, Completion completion);
    // Dismisses the composer animated, then completes its post once with `error`.
    void finish(platform::ViewController& composer, std::optional<platform::Error> error);

private:
    using Pending = std::map<const platform::ViewController*, Completion>;
    static void complete(Pending& pending, const platform::ViewController* composer, std::optional<platform::Error> error);

    std::shared_ptr<Pending> pending_ = std::make_shared<Pending>();
};
