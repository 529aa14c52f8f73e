#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <memory>

class VQUPullToRefreshHeaderView;

class VQUPullToRefreshHeaderViewDelegate {
public:
    virtual ~VQUPullToRefreshHeaderViewDelegate() = default;
    virtual void pullToRefreshHeaderViewDidTriggerRefresh(VQUPullToRefreshHeaderView&) = 0;
    virtual bool pullToRefreshHeaderViewDataSourceIsLoading(VQUPullToRefreshHeaderView&) = 0;
};

// The header above a list that a pull far enough down turns into a refresh: the owner calls the
// two scroll hooks, and a drag that ends beyond the threshold tells the delegate. Its words, at
// its foot, say what letting go does. Main thread.
class VQUPullToRefreshHeaderView : public platform::View {
public:
    static constexpr double kTriggerDistance = 65;
    enum class State { Normal, Pulling, Loading };

    VQUPullToRefreshHeaderView(platform::Rect frame, platform::ColorPtr textColor, platform::EdgeInsets insets);
    std::string className() const override { return "VQUPullToRefreshHeaderView"; }
    void setDelegate(std::weak_ptr<VQUPullToRefreshHeaderViewDelegate> delegate) { delegate_ = std::move(delegate); }
    State state() const { return state_; }
    void scrollViewDidScroll(platform::ScrollView& scrollView);
    void scrollViewDidEndDragging(platform::ScrollView& scrollView);
    // The refresh is over: back to the resting state.
    void finishedLoading() { setState(State::Normal); }
    std::string title() const { return titleLabel_->text(); }
    platform::Rect titleFrame() const { return titleLabel_->frame(); }

private:
    double pulledDistance(const platform::ScrollView& scrollView) const;
    void setState(State state);

    platform::ColorPtr textColor_;
    platform::EdgeInsets insets_;
    State state_ = State::Normal;
    std::shared_ptr<platform::Label> titleLabel_;
    std::weak_ptr<VQUPullToRefreshHeaderViewDelegate> delegate_;
};
