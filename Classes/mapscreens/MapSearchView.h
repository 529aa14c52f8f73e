#pragma once

#include "platform/ui/SearchBar.h"
#include "platform/ui/View.h"

#include <memory>

// The place search field the map screen shows as its title while the user searches: a black
// search bar of white text without a background of its own. Main thread.
class MapSearchView : public platform::View {
public:
    static constexpr double kMinimumWidth = 100;
    static constexpr double kHeight = 50;

    // The search bar joins once the view is shared.
    static std::shared_ptr<MapSearchView> make(platform::Rect frame);
    explicit MapSearchView(platform::Rect frame);
    std::string className() const override { return "MapSearchView"; }

    const std::shared_ptr<platform::SearchBar>& textField() const { return searchBar_; }
    // The proposed width, at least 100; always 50 high.
    platform::Size sizeThatFits(platform::Size size) const override;

private:
    std::shared_ptr<platform::SearchBar> searchBar_;
};
