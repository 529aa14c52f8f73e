#pragma once

typedef struct _cairo cairo_t;

class VQUSearchLayerHelper;
namespace platform {
class View;
}

// Draws a layer on behalf of a layer's drawing relay.
class VQUSearchLayerHelperDelegate {
public:
    virtual ~VQUSearchLayerHelperDelegate() = default;
    virtual void searchLayerHelperDrawLayerInContext(VQUSearchLayerHelper& helper, platform::View& layer, cairo_t* context) = 0;
};
