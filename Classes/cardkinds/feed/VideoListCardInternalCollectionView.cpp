/*
 * Lets a drag take over from touches that began on a button; other views get the base's answer.
 */
#include "Classes/cardkinds/feed/VideoListCardInternalCollectionView.h"

#include "platform/ui/Button.h"

bool VideoListCardInternalCollectionView::touchesShouldCancelInContentView(platform::View& view) {
    if (dynamic_cast<platform::Button*>(&view)) return true;
    return platform::CollectionView::touchesShouldCancelInContentView(view);
}
