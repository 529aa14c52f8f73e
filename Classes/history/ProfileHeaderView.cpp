/*
 * Builds the header's views once and lays them out by frame. A header has to be made through
 * initWithFrame, which runs setUp after construction: layoutSubviews uses the container and the
 * strip without a check. The ad area exists only if showPUSView was true, a choice that also sets
 * the preferred height.
 */
#include "Classes/history/ProfileHeaderView.h"

#include "Classes/history/ProfileTableContentTabbedView.h"
#include "platform/ui/Color.h"

std::shared_ptr<ProfileHeaderView> ProfileHeaderView::initWithFrame(platform::Rect frame, bool showPUSView) {
    auto view = std::make_shared<ProfileHeaderView>(frame, showPUSView);
    view->setUp();
    return view;
}

ProfileHeaderView::ProfileHeaderView(platform::Rect frame, bool showPUSView) : platform::View(frame), showPUSView_(showPUSView) {}

void ProfileHeaderView::setUp() {
    setBackgroundColor(platform::Color::colorWithRed(0.125, 0.125, 0.129, 1));
    containerView_ = std::make_shared<platform::View>(bounds());
    containerView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    containerView_->setClipsToBounds(true);
    containerView_->setBackgroundColor(backgroundColor());
    addSubview(containerView_);
    tabControlView_ = ProfileTableContentTabbedView::create({});
    containerView_->addSubview(tabControlView_);
    if (showPUSView_) {
        pusContainerView_ = std::make_shared<platform::View>();
        pusContainerView_->setBackgroundColor(platform::Color::blackColor());
        containerView_->addSubview(pusContainerView_);
    }
}

double ProfileHeaderView::preferredHeight() const {
    // The fixed 92 covers both parts: the ad area gets what the strip's height leaves of it.
    return showPUSView_ ? kHeightWithAdArea : ProfileTableContentTabbedView::preferredHeight();
}

void ProfileHeaderView::layoutSubviews() {
    platform::View::layoutSubviews();
    containerView_->setFrame(bounds());
    const double width = bounds().width(), height = bounds().height();
    const double tab = ProfileTableContentTabbedView::preferredHeight();
    // The strip spans the container at its bottom; the ad area fills what is above it.
    if (tabStripManaged_ && tabControlView_->superview() == containerView_)
        tabControlView_->setFrame({0, height - tab, width, tab});
    // In a header shorter than the strip, such as one with an empty frame, height - tab is
    // negative, and the area gets height 0 instead.
    if (pusContainerView_) pusContainerView_->setFrame({0, 0, width, std::max(0.0, height - tab)});
}
