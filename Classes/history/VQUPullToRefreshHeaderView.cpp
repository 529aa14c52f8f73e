#include "Classes/history/VQUPullToRefreshHeaderView.h"

VQUPullToRefreshHeaderView::VQUPullToRefreshHeaderView(platform::Rect frame, platform::ColorPtr textColor,
                                                       platform::EdgeInsets insets)
    : platform::View(frame), textColor_(std::move(textColor)), insets_(insets) {}

double VQUPullToRefreshHeaderView::pulledDistance(const platform::ScrollView& scrollView) const {
    return -(scrollView.contentOffset().y + insets_.top);
}

void VQUPullToRefreshHeaderView::scrollViewDidScroll(platform::ScrollView& scrollView) {
    if (state_ == State::Loading) return;
    auto delegate = delegate_.lock();
    if (delegate && delegate->pullToRefreshHeaderViewDataSourceIsLoading(*this)) return;
    state_ = pulledDistance(scrollView) > kTriggerDistance ? State::Pulling : State::Normal;
}

void VQUPullToRefreshHeaderView::scrollViewDidEndDragging(platform::ScrollView& scrollView) {
    if (state_ == State::Loading || pulledDistance(scrollView) <= kTriggerDistance) return;
    auto delegate = delegate_.lock();
    if (delegate && delegate->pullToRefreshHeaderViewDataSourceIsLoading(*this)) return;
    state_ = State::Loading;
    if (delegate) delegate->pullToRefreshHeaderViewDidTriggerRefresh(*this);
    state_ = State::Normal;
}
