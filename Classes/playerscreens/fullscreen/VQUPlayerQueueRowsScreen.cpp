/*
 * Lists the player coordinator's queue in a dark, plain table, one row per queued item. Row count
 * and cells are read from the coordinator on each call, so the screen keeps no copy of the queue
 * that could fall out of step.
 */
#include "Classes/playerscreens/fullscreen/VQUPlayerQueueRowsScreen.h"

#include "Classes/playerscreens/fullscreen/VQUPlayerFullScreenQueueTableViewCell.h"
#include "Classes/ui/VQULocalizedString.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"

#include <algorithm>

VQUPlayerQueueRowsScreen::VQUPlayerQueueRowsScreen() { setTitle(VQULocalizedString::fullPlayerQueueViewTitle()); }

void VQUPlayerQueueRowsScreen::loadView() {
    mainSequence_.checkCalledOnValidSequence();
    auto view = std::make_shared<platform::View>();
    view->setBackgroundColor(platform::Color::colorWithWhite(0.1, 1));
    table_ = std::make_shared<platform::TableView>(platform::Rect{}, platform::TableViewStyle::Plain);
    table_->setBackgroundColor(platform::Color::colorWithWhite(0.1, 1));
    table_->setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    table_->setRowHeight(70);
    // shared_from_this needs a shared_ptr to own the screen already, so the view can't be loaded
    // from the constructor.
    table_->setDataSource(std::dynamic_pointer_cast<platform::TableViewDataSource>(shared_from_this()));
    view->addSubview(table_);
    setView(view);
}

void VQUPlayerQueueRowsScreen::viewWillLayoutSubviews() {
    mainSequence_.checkCalledOnValidSequence();
    const auto bounds = view()->bounds();
    const auto top = topLayoutGuideLength();
    // Clamped so that a view shorter than the top guide gives an empty table: height 50 with a
    // guide of 64 yields 0, not -14.
    table_->setFrame({0, top, bounds.width(), std::max(0.0, bounds.height() - top)});
}

long VQUPlayerQueueRowsScreen::numberOfRowsInSection(platform::TableView&, long) {
    const auto& queue = VQDPlayerCoordinator::sharedInstance()->queue();
    // No queue counts as no rows, which cellForRowAtIndexPath relies on when it dereferences the
    // queue unchecked.
    return queue ? static_cast<long>(queue->size()) : 0;
}

platform::TableViewCellPtr VQUPlayerQueueRowsScreen::cellForRowAtIndexPath(platform::TableView& table,
                                                                           const platform::IndexPath& indexPath) {
    auto cell =
        std::dynamic_pointer_cast<VQUPlayerFullScreenQueueTableViewCell>(table.dequeueReusableCellWithIdentifier(kRowIdentifier));
    if (!cell) cell = VQUPlayerFullScreenQueueTableViewCell::initWithStyle(platform::TableViewCellStyle::Default, kRowIdentifier);
    // Set for every row because a reused cell may come from another position; with five items,
    // rows 0 to 3 get a separator and row 4 none.
    cell->setShowSeparator(indexPath.row != numberOfRowsInSection(table, indexPath.section) - 1);
    cell->setParentViewController(shared_from_this());
    cell->setPlaylistItem((*VQDPlayerCoordinator::sharedInstance()->queue())[static_cast<std::size_t>(indexPath.row)]);
    cell->configure();
    return cell;
}
