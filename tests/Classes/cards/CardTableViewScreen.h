#pragma once

#include "Classes/cards/FakeCards.h"

#include <memory>

namespace fakecards {

// A card table of the given size showing a fake page.
struct Screen {
    std::shared_ptr<FakeCards> page = std::make_shared<FakeCards>();
    std::shared_ptr<VQUCardTableView> view;

    explicit Screen(platform::Rect frame = {0, 0, 320, 480}) : view(VQUCardTableView::initWithFrame(frame)) {}
    void show() {
        view->setDataSource(page);
        view->setDelegate(page);
        view->layoutIfNeeded();
    }
    platform::TableView& table() { return *view->tableView(); }
    platform::Rect rowRect(long section, long row) { return table().rectForRowAtIndexPath({section, row}); }
    // Scrolls to the offset in drags of at most `step` points, as a user does.
    void scrollTo(double y, double step = 10) {
        while (table().contentOffset().y != y) {
            const double now = table().contentOffset().y;
            const double delta = std::clamp(y - now, -step, step);
            table().dragBy({0, delta}, {}, 1);
            if (table().contentOffset().y == now) break; // at an end
        }
    }
};

} // namespace fakecards
