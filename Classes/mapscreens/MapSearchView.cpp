/*
 * Wraps a search bar that fills the view and resizes with it; make is the way to get a complete
 * view, since the constructor alone builds the bar without adding it.
 */
#include "Classes/mapscreens/MapSearchView.h"

#include "Classes/ui/VQULocalizedString.h"
#include "platform/ui/Color.h"

#include <algorithm>

std::shared_ptr<MapSearchView> MapSearchView::make(platform::Rect frame) {
    auto view = std::make_shared<MapSearchView>(frame);
    view->addSubview(view->searchBar_);
    return view;
}

MapSearchView::MapSearchView(platform::Rect frame) : platform::View(frame) {
    searchBar_ = platform::SearchBar::make(bounds());
    searchBar_->setBarStyle(1);
    searchBar_->setTranslucent(true);
    searchBar_->setPlaceholder(VQULocalizedString::mapSearchFieldPlaceholderStringKey());
    searchBar_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    searchBar_->setShowsBackground(false);
    searchBar_->textField()->setTextColor(platform::Color::whiteColor());
    setBackgroundColor(platform::Color::clearColor());
}

// A proposed width of 60 gives 100 by 50, and 320 gives 320 by 50; the proposed height plays no
// part.
platform::Size MapSearchView::sizeThatFits(platform::Size size) const { return {std::max(size.width, kMinimumWidth), kHeight}; }
