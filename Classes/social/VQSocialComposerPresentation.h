#pragma once

#include <functional>
#include <memory>

namespace platform {
class ViewController;
}

// How the composing targets show their composer: over whatever the key window shows (a
// controller presents one at a time), and away again before the post completes.
class VQSocialComposerPresentation {
public:
    // False when there is no window to present in.
    [[nodiscard]] static bool present(const std::shared_ptr<platform::ViewController>& composer);
    // Dismisses the composer animated, then runs `done`; at once when it is not presented.
    static void dismiss(platform::ViewController& composer, std::function<void()> done);
};
