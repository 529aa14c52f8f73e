/*
 * Turns pages with a paging scroll view of three slots: the page before, the current page and the
 * page after. At rest the offset is one page width, showing the middle slot. Scrolling reports to
 * contentMoved, which notes the neighbour being approached and calls finishTransition when a slot
 * is reached; layoutPages then asks the data source for new neighbours and moves the offset back
 * to the middle. That recentring is masked by relaying_, so it is not taken for another turn.
 */
#include "platform/ui/PageViewController.h"

namespace platform {

class PageViewController::InnerScrollView : public ScrollView {
public:
    // The owner is held by plain reference, so it has to outlive any scrolling of this view.
    explicit InnerScrollView(PageViewController& owner) : owner_(owner) {}

protected:
    void didMoveContent() override { owner_.contentMoved(); }

private:
    PageViewController& owner_;
};

PageViewController::PageViewController() = default;
PageViewController::~PageViewController() = default;

void PageViewController::loadView() {
    ViewController::loadView();
    scrollView_ = std::make_shared<InnerScrollView>(*this);
    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    pageControl_ = std::make_shared<PageControl>();
    // The dots only display the position; a tap on them does not turn the page.
    pageControl_->setUserInteractionEnabled(false);
    view()->addSubview(scrollView_);
    view()->addSubview(pageControl_);
}

const std::shared_ptr<ScrollView>& PageViewController::scrollView() {
    (void)view();
    return scrollView_;
}

const std::shared_ptr<PageControl>& PageViewController::pageControl() {
    (void)view();
    return pageControl_;
}

void PageViewController::setViewControllers(std::vector<ViewControllerPtr> controllers, NavigationDirection, bool,
                                            std::function<void(bool)> completion) {
    // Only the first controller is used. The direction and animation arguments have no effect: the
    // change is immediate, and completion receives true.
    if (!controllers.empty()) controllers.resize(1);
    viewControllers_ = std::move(controllers);
    pending_ = nullptr;
    if (auto source = dataSource_.lock()) {
        const long count = source->presentationCountForPageViewController(*this);
        // The count goes first because the index is clamped to it: index 3 set while the count is
        // still 0 would end up as 0. The accessor also makes sure the view is loaded before
        // pageControl_ is used directly.
        pageControl()->setNumberOfPages(count);
        pageControl_->setCurrentPage(source->presentationIndexForPageViewController(*this));
        pageControl_->setHidden(count <= 0);
    }
    layoutPages();
    if (completion) completion(true);
}

void PageViewController::viewDidLayoutSubviews() {
    ViewController::viewDidLayoutSubviews();
    const Rect bounds = view()->bounds();
    pageControl_->setFrame({0, bounds.height() - kPageControlHeight, bounds.width(), kPageControlHeight});
    // A new size changes the slot width, so the pages are placed and centred again.
    layoutPages();
}

void PageViewController::showPage(const ViewControllerPtr& page) {
    if (!page) return;
    if (!page->parentViewController()) addChildViewController(page);
    if (page->view()->superview() != scrollView_) scrollView_->addSubview(page->view());
}

void PageViewController::layoutPages() {
    (void)view();
    const Size size = view()->bounds().size;
    const ViewControllerPtr current = viewControllers_.empty() ? nullptr : viewControllers_.front();
    auto source = dataSource_.lock();
    // Both neighbours are asked for at each layout; without a current page or a data source they
    // are null.
    before_ = current && source ? source->pageViewControllerViewControllerBefore(*this, current) : nullptr;
    after_ = current && source ? source->pageViewControllerViewControllerAfter(*this, current) : nullptr;
    // Views of pages no longer around go.
    for (const auto& subview : std::vector<ViewPtr>(scrollView_->subviews())) {
        auto owner = subview->viewController();
        // Subviews that belong to no controller are left in place.
        if (owner && owner != current && owner != before_ && owner != after_) {
            subview->removeFromSuperview();
            owner->removeFromParentViewController();
        }
    }
    const ViewControllerPtr slots[] = {before_, current, after_};
    for (int slot = 0; slot < 3; ++slot) {
        if (!slots[slot]) continue;
        showPage(slots[slot]);
        // At a width of 320 the slots start at 0, 320 and 640, and the resting offset is 320. A
        // missing neighbour leaves its slot empty, so the current page stays in the middle.
        slots[slot]->view()->setFrame({slot * size.width, 0, size.width, size.height});
    }
    scrollView_->setFrame({0, 0, size.width, size.height});
    scrollView_->setContentSize({3 * size.width, size.height});
    relaying_ = true;
    scrollView_->setContentOffset({size.width, 0});
    relaying_ = false;
}

void PageViewController::contentMoved() {
    if (relaying_) return;
    const double w = scrollView_->bounds().width();
    const double x = scrollView_->contentOffset().x;
    if (w <= 0) return;
    // The first move off the middle fixes the neighbour for the whole turn, so the delegate hears
    // of it once. Where there is no neighbour, nothing is announced.
    if (!pending_ && x != w) {
        pending_ = x > w ? after_ : before_;
        if (pending_)
            if (auto delegate = delegate_.lock()) delegate->pageViewControllerWillTransitionTo(*this, {pending_});
    }
    // A finger still on the page may take it back: a page turns once the drag has let go.
    if (scrollView_->isDragging()) return;
    // At a width of 320, an offset of 640 turns to the next page and 0 to the previous one. A drag
    // that set out for the next page but ends at 0 does not match its pending page and counts as
    // not turned.
    if ((x >= 2 * w && after_ && pending_ == after_) || (x <= 0 && before_ && pending_ == before_)) {
        finishTransition(true);
    } else if (x >= 2 * w || x <= 0 || (x == w && pending_)) {
        // Past the last or the first page, or back where it began: the shown page stays.
        finishTransition(false);
    }
}

void PageViewController::finishTransition(bool completed) {
    auto previous = viewControllers_;
    const bool began = pending_ != nullptr;
    // Worked out before layoutPages, which replaces after_.
    const bool forward = pending_ == after_;
    if (completed) viewControllers_ = {pending_};
    pending_ = nullptr;
    layoutPages();
    // The dot moves one step from where it was; the index is not asked from the data source again.
    if (completed) pageControl_->setCurrentPage(pageControl_->currentPage() + (forward ? 1 : -1));
    if (began)
        if (auto delegate = delegate_.lock()) delegate->pageViewControllerDidFinishAnimating(*this, true, previous, completed);
}

// At a width of 320 the drag covers 319, one short of a full page, in either direction.
void PageViewController::swipe(bool towardsNext) {
    const double w = scrollView()->bounds().width();
    // Short of the neighbour's slot: the flick's speed carries it there as the drag ends.
    scrollView_->dragBy({towardsNext ? w - 1 : 1 - w, 0}, {towardsNext ? 1000.0 : -1000.0, 0});
}

} // namespace platform
