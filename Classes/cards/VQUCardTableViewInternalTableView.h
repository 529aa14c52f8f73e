#pragma once

#include "platform/ui/TableView.h"

#include <functional>

// The table inside the card table. Touches: a touch on card content is reported first; a drag
// takes the touch from buttons and web content; web content keeps its own gestures.
class VQUCardTableViewInternalTableView : public platform::TableView {
public:
    using platform::TableView::TableView;

    // Told when a touch begins in the content (the card table passes it on).
    void setTouchDownHandler(std::function<void()> handler) { touchDownHandler_ = std::move(handler); }

    bool touchesShouldBegin(const std::vector<platform::Touch>& touches, platform::View& contentView) override;
    bool touchesShouldCancelInContentView(platform::View& view) override;
    // Whether a gesture of another view runs together with the table's: only web content's.
    bool shouldRecognizeSimultaneouslyWithGestureOfView(const platform::View* otherView) const;

private:
    std::function<void()> touchDownHandler_;
};
