/*
 * Passes an animation's end on to the scrollable text view while that view still exists.
 */
#include "Classes/ui/VQUScrollableTextViewAnimationDelegate.h"

#include "Classes/ui/VQUScrollableTextView.h"

void VQUScrollableTextViewAnimationDelegate::animationDidStop(const platform::LayerAnimation& animation, bool finished) {
    if (auto view = delegate.lock()) view->animationDelegateDidStop(animation, finished);
}
