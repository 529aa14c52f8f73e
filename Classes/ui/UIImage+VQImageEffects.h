#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

#include <memory>

// The image recoloured: the colour inside the image's alpha shape, multiplied with the image's
// own colours (so a white image becomes the colour). Same pixel size and scale. Nothing for no
// image or a colour without components (a pattern).
std::shared_ptr<const platform::Image> vq_imageWithTintColor(const std::shared_ptr<const platform::Image>& image,
                                                             const platform::ColorPtr& color);
