// The card table's update requests: queued, run one at a time, each to the end of its animations.
#include "Classes/cards/VQUCardTableView.h"

#include "platform/ui/AnimationTransaction.h"

using namespace platform;

void VQUCardTableView::performBatchUpdatesWithDuration(double duration, std::function<void()> dataBlock,
                                                       std::function<void()> updates, std::function<void()> completion) {
    enqueueBatchUpdates(duration, std::move(dataBlock), nullptr, std::move(updates), std::move(completion));
}

void VQUCardTableView::performBatchUpdatesIfChangedWithDuration(double duration, std::function<bool()> changesTable,
                                                                std::function<void()> updates, std::function<void()> completion) {
    enqueueBatchUpdates(duration, nullptr, std::move(changesTable), std::move(updates), std::move(completion));
}

void VQUCardTableView::enqueueBatchUpdates(double duration, std::function<void()> dataBlock, std::function<bool()> changesTable,
                                           std::function<void()> updates, std::function<void()> completion) {
    // Without updates nothing is queued, and the completion runs before this call returns.
    if (!updates) {
        if (completion) completion();
        return;
    }
    auto source = dataSource();
    if (!source) {
        // Nothing to change without a source, but whoever waits on the completion must go on.
        if (completion) completion();
        return;
    }
    // Holds the data source strongly while requests are queued or running;
    // performNextBatchUpdateRequestIfPossible lets go of it once the queue is empty.
    strongCardTableViewDataSourceForAnimatedBatchUpdates_ = std::move(source);
    auto request = std::make_shared<VQUCardTableViewInternalUpdateRequest>();
    request->dataBlock = std::move(dataBlock);
    request->updatesBlock = std::move(updates);
    request->changesTable = std::move(changesTable);
    request->completionBlock = std::move(completion);
    request->duration = duration;
    updateRequestsQueue_.enqueueObject(std::move(request));
    performNextBatchUpdateRequestIfPossible();
}

// Starts the head of the queue unless it is already running. A running request stays at the head
// until it finishes, so calls made meanwhile return early: with A running and B just queued, the
// head is still A; when A finishes it is dequeued, and the next call finds B and starts it.
void VQUCardTableView::performNextBatchUpdateRequestIfPossible() {
    std::optional<VQUCardTableViewInternalUpdateRequestPtr> head = updateRequestsQueue_.peek();
    if (!head) {
        strongCardTableViewDataSourceForAnimatedBatchUpdates_.reset();
        return;
    }
    if (*head == currentUpdateRequestBeingPerformed_) return; // still running
    VQUCardTableViewInternalUpdateRequestPtr request = *head;
    currentUpdateRequestBeingPerformed_ = request;
    // The view stays alive until its last request has finished.
    auto self = std::static_pointer_cast<VQUCardTableView>(shared_from_this());
    // The order matters. The completion block runs while its request is still both head and
    // current, so an update it asks for is only queued behind. Resetting the current request
    // before that call would let such an update start the same head again. Only after the dequeue
    // does the next request get its turn.
    auto finish = [self, request] {
        if (request->completionBlock) request->completionBlock();
        self->currentUpdateRequestBeingPerformed_.reset();
        (void)self->updateRequestsQueue_.dequeueObject();
        self->performNextBatchUpdateRequestIfPossible();
    };
    // The model changes before the table's updates open, so the blocks below and the table's new
    // counts work on the changed data.
    if (request->dataBlock) request->dataBlock();
    // Capturing this is enough here because finish, captured beside it, holds a strong reference
    // to the view.
    auto change = [this, request, finish] {
        AnimationTransaction::begin();
        // Asked here and not when queued, so that the answer takes account of what earlier
        // requests did. Without the question the updates always go through the table.
        if (!request->changesTable || request->changesTable()) {
            tableView_->beginUpdates();
            request->updatesBlock();
            lastUpdateStatus_ = tableView_->endUpdates();
        } else {
            // Nothing shown changes: asking every card for its rows and heights again would
            // only give the same answers.
            request->updatesBlock();
        }
        AnimationTransaction::setCompletionBlock(finish);
        AnimationTransaction::commit();
    };
    // Zero still goes through the view animation call; only a negative duration runs the change
    // directly.
    if (request->duration >= 0)
        View::animateWithDuration(request->duration, change, [](bool) {});
    else
        change();
}

// Replaces the card's whole section without animation. The data block runs first, then the updates
// block looks the card up and swaps the section.
void VQUCardTableView::requestCardDataReload(const VQFCardIdentifierPtr& cardIdentifier, std::function<void()> dataBlock) {
    auto held = delegate(); // kept until the request has finished
    auto table = tableView_;
    std::weak_ptr<VQUCardTableView> weak = std::static_pointer_cast<VQUCardTableView>(shared_from_this());
    performBatchUpdatesWithDuration(
        0, std::move(dataBlock),
        [weak, table, cardIdentifier] {
            // The block may run long after the call, behind other requests, so it looks up the
            // view and the card anew instead of holding either.
            auto self = weak.lock();
            // The card may have gone with an earlier request: then only its data changed.
            auto card = self ? self->currentCard(cardIdentifier) : nullptr;
            if (!card) return;
            // Marks the card as having had a request since its last count, so that its rows are
            // not taken for unchanged.
            card->countedAndUnchanged = false;
            // One section is deleted and one inserted at the same index, which leaves the number
            // of sections as it was.
            const long section = cardIdentifier->cardIndex();
            (void)table->deleteSections({section}, TableViewRowAnimation::None);
            (void)table->insertSections({section}, TableViewRowAnimation::None);
        },
        [held]() mutable { held.reset(); });
}

// Like requestCardDataReload, but reloads the section in place and can animate it.
void VQUCardTableView::requestCardReconfiguration(const VQFCardIdentifierPtr& cardIdentifier, std::function<void()> dataBlock,
                                                  double animationDuration) {
    auto held = delegate();
    auto table = tableView_;
    std::weak_ptr<VQUCardTableView> weak = std::static_pointer_cast<VQUCardTableView>(shared_from_this());
    // Exactly 0 means no row animation; other durations, negative ones included, fade.
    const TableViewRowAnimation animation = animationDuration == 0 ? TableViewRowAnimation::None : TableViewRowAnimation::Fade;
    performBatchUpdatesWithDuration(
        animationDuration, std::move(dataBlock),
        [weak, table, cardIdentifier, animation] {
            auto self = weak.lock();
            auto card = self ? self->currentCard(cardIdentifier) : nullptr;
            // Returning here skips only the table change; the request still finishes, and its
            // completion releases the delegate.
            if (!card) return;
            card->countedAndUnchanged = false;
            (void)table->reloadSections({cardIdentifier->cardIndex()}, animation);
        },
        [held]() mutable { held.reset(); });
}

// Shared path of inserting, deleting and reloading rows. The index paths come in card coordinates,
// where section is a card section, and are turned into rows of the card's single table section
// before the given table method is called.
void VQUCardTableView::changeRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation,
                                  const VQFCardIdentifierPtr& cardIdentifier, bool insertion,
                                  Status (TableView::*change)(const std::vector<IndexPath>&, TableViewRowAnimation)) {
    auto card = currentCard(cardIdentifier);
    // For a card that is not current the table is not called at all.
    if (!card) return;
    card->countedAndUnchanged = false;
    const long section = cardIdentifier->cardIndex();
    std::vector<IndexPath> tableRows;
    for (const IndexPath& path : indexPaths) {
        // A row to be inserted is placed by its coordinates alone. For deletes and reloads the row
        // is looked up in the card's model, and a path the model has no row for is dropped, so the
        // table may be given fewer rows than were asked for.
        if (insertion) {
            tableRows.push_back({section, card->globalTableRowIndexFromLocalCardRowIndex(path.row, path.section)});
        } else if (auto row = card->cardRowAt(path.section, path.row)) {
            tableRows.push_back({section, card->globalTableRowIndexFromCardRow(*row)});
        }
    }
    (void)((*tableView_).*change)(tableRows, animation);
}

void VQUCardTableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation,
                                              const VQFCardIdentifierPtr& cardIdentifier) {
    changeRows(indexPaths, animation, cardIdentifier, true, &TableView::insertRowsAtIndexPaths);
}

void VQUCardTableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation,
                                              const VQFCardIdentifierPtr& cardIdentifier) {
    changeRows(indexPaths, animation, cardIdentifier, false, &TableView::deleteRowsAtIndexPaths);
}

void VQUCardTableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation,
                                              const VQFCardIdentifierPtr& cardIdentifier) {
    changeRows(indexPaths, animation, cardIdentifier, false, &TableView::reloadRowsAtIndexPaths);
}

// Remembers where a visible cell stands so that popPosition can put it back at the same place on
// screen after the content above it changed height. With nothing visible, the state is left as it
// is.
void VQUCardTableView::pushPosition() {
    std::vector<IndexPath> visible = tableView_->indexPathsForVisibleRows();
    if (visible.empty()) return;
    // Takes the middle visible row: index 2 of five, and also index 2 of four.
    pushPositionCell_ = tableView_->cellForRowAtIndexPath(visible[visible.size() / 2]);
    pushPositionCellOffset_ = pushPositionCell_->frame().minY();
    // The distance still left to scroll, never below 0: content 2000 high, a table 600 high and an
    // offset of 1395 leave 5.
    const double toEnd = tableView_->contentSize().height - tableView_->frame().height() - tableView_->contentOffset().y;
    pushPositionTableBottomOffset_ = toEnd > 0 ? toEnd : 0;
}

// Scrolls by as much as the remembered cell has moved. A cell that went from 300 to 340 gives a
// delta of 40, so an offset of 500 becomes 540 and the cell looks still. A cell the table no
// longer shows gives no correction.
void VQUCardTableView::popPosition() {
    if (pushPositionCell_ && tableView_->indexPathForCell(*pushPositionCell_)) {
        const double delta = pushPositionCell_->frame().minY() - pushPositionCellOffset_;
        const Point offset = tableView_->contentOffset();
        // Moving down the content is always allowed here. Moving back up needs at least 10 left to
        // the end at the time of the push, and the new offset may not fall below 0.
        if (delta != 0 && (delta > 0 || pushPositionTableBottomOffset_ >= 10) && offset.y + delta >= 0) {
            // Raised only around this unanimated move, so code run during it can tell it from a
            // user's scroll.
            isCorrectingOffset_ = true;
            tableView_->setContentOffset({offset.x, offset.y + delta}, false);
            isCorrectingOffset_ = false;
        }
    }
    // Dropping the cell makes a second pop without a new push do nothing.
    pushPositionCell_.reset();
    pushPositionCellOffset_ = 0;
}
