#pragma once

#include "Classes/ui/VQUSearchLayerHelperDelegate.h"

#include <memory>

// A layer's drawing delegate that hands the drawing on to its own delegate, so that an object
// that is not the layer's delegate can draw it. Main thread only.
class VQUSearchLayerHelper {
public:
    VQUSearchLayerHelperDelegate* delegate() const { return delegate_; }
    // Not owned: the owner clears it before it goes.
    void setDelegate(VQUSearchLayerHelperDelegate* delegate) { delegate_ = delegate; }
    void drawLayerInContext(platform::View& layer, cairo_t* context);

private:
    VQUSearchLayerHelperDelegate* delegate_ = nullptr;
};
