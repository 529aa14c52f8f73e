#pragma once

#include "platform/ui/TableView.h"

#include <functional>

// The table inside the card table. Touches: a touch on card content is reported first; a drag
// takes the touch from buttons and web content; web content keeps its own gestures; a long press
// on card content gives way to the table.
class VQUCardTableViewInternalTableView : public platform::TableView {
public:
    using platform::TableView::TableView;

    // Told when a touch begins in the content (the card table passes it on).
    void setTouchDownHandler(std::function<void()> handler) { touchDownHandler_ = std::move(handler); }

    bool touchesShouldBegin(const std::vector<platform::Touch>& touches, platform::View& contentView) override;
    bool touchesShouldCancelInContentView(platform::View& view) override;
    // Web content's own gestures run while the table scrolls.
    bool gestureRecognizerShouldRecognizeSimultaneouslyWith(platform::GestureRecognizer& recognizer,
                                                            platform::GestureRecognizer& other) override;
    // A long press outside a button is cancelled and the table waits for it to fail.
    bool gestureRecognizerShouldRequireFailureOf(platform::GestureRecognizer& recognizer,
                                                 platform::GestureRecognizer& other) override;

private:
    std::function<void()> touchDownHandler_;
};
