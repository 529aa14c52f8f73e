#pragma once

#include "platform/ui/LayerAnimation.h"

#include <memory>

class VQUScrollableTextView;

// The animations of a scrollable text view hold this forwarder, not the view, so a view that
// goes is not kept alive by its running animations. Main thread only.
class VQUScrollableTextViewAnimationDelegate : public platform::LayerAnimationDelegate {
public:
    std::weak_ptr<VQUScrollableTextView> delegate;
    void animationDidStop(const platform::LayerAnimation& animation, bool finished) override;
};
