/*
 * Sets a row picture's opacity directly or inside a view animation; without a picture it does
 * nothing.
 */
#include "Classes/cards/VQUCardRow+ImageDimming.h"

#include "platform/ui/View.h"

void vqu_dimRowImage(const std::shared_ptr<platform::View>& image, bool dimmed, bool animated) {
    if (!image) return;
    const double alpha = dimmed ? 0.4 : 1.0;
    if (!animated) {
        image->setAlpha(alpha);
        return;
    }
    platform::View::animateWithDuration(0.3, [image, alpha] { image->setAlpha(alpha); });
}
