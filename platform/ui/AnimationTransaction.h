#pragma once

#include <functional>
#include <memory>

namespace platform {

class ShapeLayer;

// Groups animations so that one completion follows them all. Headless animations end at once,
// so commit runs the completion, unless a layer of the transaction is held at speed 0: then it
// runs when the last such layer is let go. When animations run on the clock
// (View::animationsRunOnClock), the completion runs on the main run loop once the longest
// animation begun inside the transaction has ended (none: the next turn of the loop).
// Transactions nest. Main thread only.
class AnimationTransaction {
public:
    static void begin();
    static void setCompletionBlock(std::function<void()> completion);
    static void commit();
    // Implicit animations are not modelled; the flag is kept for callers that set it.
    static void setDisableActions(bool disable);

    static void layerAddedAnimation(const std::shared_ptr<ShapeLayer>& layer);
    // A view, layer, scroll or table animation of this many seconds started; every open transaction
    // waits for it.
    static void animationBegan(double seconds);
};

} // namespace platform
