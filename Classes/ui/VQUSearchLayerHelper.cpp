/*
 * Relays a layer's drawing to the delegate, if one is set.
 */
#include "Classes/ui/VQUSearchLayerHelper.h"

void VQUSearchLayerHelper::drawLayerInContext(platform::View& layer, cairo_t* context) {
    if (delegate_) delegate_->searchLayerHelperDrawLayerInContext(*this, layer, context);
}
