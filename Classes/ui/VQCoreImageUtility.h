#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

#include <memory>

// Multiplies every channel of an image by a colour's components (alpha by its alpha).
class VQCoreImageUtility {
public:
    // None for a missing image or colour, or a colour that is not RGB. The GPU flag is kept for
    // callers; the work runs on the processor either way.
    static std::shared_ptr<const platform::Image>
    createCGImageRefFromCGImageRef(const std::shared_ptr<const platform::Image>& image, const platform::ColorPtr& color,
                                   bool runOnGPU);
};
