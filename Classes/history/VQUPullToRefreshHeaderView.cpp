/*
 * Turns the scroll position of the list below into one of three states and the words that go with
 * them. Scrolling switches between the resting and the pulling state, and the end of a drag past
 * the threshold passes through the loading state while the delegate is told. The delegate is also
 * asked whether its data is already loading, and while it says yes a pull changes nothing.
 */
#include "Classes/history/VQUPullToRefreshHeaderView.h"

#include "Classes/ui/VQULocalizedString.h"

#include "platform/ui/Font.h"

VQUPullToRefreshHeaderView::VQUPullToRefreshHeaderView(platform::Rect frame, platform::ColorPtr textColor,
                                                       platform::EdgeInsets insets)
    : platform::View(frame), textColor_(std::move(textColor)), insets_(insets) {
    // Centred in the band that the threshold's pull shows, kept at the foot as the header resizes.
    constexpr double kTitleHeight = 20;
    // The band is the lowest 65 points. In a header 200 high the label starts at 200 - 42.5 =
    // 157.5, so its middle is at 167.5, which is 32.5 above the foot.
    titleLabel_ = std::make_shared<platform::Label>(
        platform::Rect{0, frame.height() - (kTriggerDistance + kTitleHeight) / 2, frame.width(), kTitleHeight});
    titleLabel_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleTopMargin);
    titleLabel_->setBackgroundColor(platform::Color::clearColor());
    titleLabel_->setTextColor(textColor_);
    titleLabel_->setTextAlignment(platform::TextAlignment::Center);
    titleLabel_->setFont(platform::Font::boldSystemFontOfSize(13));
    titleLabel_->setText(VQULocalizedString::accountMsgPullToSyncTitleStringKey());
    addSubview(titleLabel_);
}

void VQUPullToRefreshHeaderView::setState(State state) {
    state_ = state;
    // Loading changes the state but keeps the words that were showing.
    if (state == State::Loading) return;
    titleLabel_->setText(state == State::Pulling ? VQULocalizedString::accountMsgReleaseToSyncTitleStringKey()
                                                 : VQULocalizedString::accountMsgPullToSyncTitleStringKey());
}

double VQUPullToRefreshHeaderView::pulledDistance(const platform::ScrollView& scrollView) const {
    // At rest the offset is minus the top inset, so the inset is added back. With an inset of 64
    // and an offset of -134 the pull is 70; a list scrolled up gives a negative distance.
    return -(scrollView.contentOffset().y + insets_.top);
}

void VQUPullToRefreshHeaderView::scrollViewDidScroll(platform::ScrollView& scrollView) {
    if (state_ == State::Loading) return;
    auto delegate = delegate_.lock();
    if (delegate && delegate->pullToRefreshHeaderViewDataSourceIsLoading(*this)) return;
    // A pull of exactly 65 still counts as resting, the same limit that scrollViewDidEndDragging
    // uses.
    setState(pulledDistance(scrollView) > kTriggerDistance ? State::Pulling : State::Normal);
}

void VQUPullToRefreshHeaderView::scrollViewDidEndDragging(platform::ScrollView& scrollView) {
    if (state_ == State::Loading || pulledDistance(scrollView) <= kTriggerDistance) return;
    auto delegate = delegate_.lock();
    if (delegate && delegate->pullToRefreshHeaderViewDataSourceIsLoading(*this)) return;
    // Loading lasts for the delegate's call, so scroll events that the call sets off are ignored.
    // After it, the delegate's own answer about loading holds back further pulls.
    setState(State::Loading);
    if (delegate) delegate->pullToRefreshHeaderViewDidTriggerRefresh(*this);
    setState(State::Normal);
}
