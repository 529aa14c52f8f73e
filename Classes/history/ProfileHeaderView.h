#pragma once

#include "platform/ui/View.h"

#include <memory>

class ProfileTableContentTabbedView;

// The history page's header: the banner slot (with the ad area) above the tab strip, which sits
// at the container's bottom. Main thread.
class ProfileHeaderView : public platform::View {
public:
    static constexpr double kHeightWithAdArea = 92;

    static std::shared_ptr<ProfileHeaderView> initWithFrame(platform::Rect frame, bool showPUSView);
    ProfileHeaderView(platform::Rect frame, bool showPUSView);
    std::string className() const override { return "ProfileHeaderView"; }

    bool showPUSView() const { return showPUSView_; }
    double preferredHeight() const;
    void setIntialFrames(platform::Rect frame) { setFrame(frame); }
    const platform::ViewPtr& containerView() const { return containerView_; }
    const std::shared_ptr<ProfileTableContentTabbedView>& tabControlView() const { return tabControlView_; }
    const platform::ViewPtr& pusContainerView() const { return pusContainerView_; }
    // While the strip is pinned above the tables it is laid out by frame, not here.
    void setTabStripManaged(bool managed) { tabStripManaged_ = managed; }
    void layoutSubviews() override;

private:
    void setUp();

    bool showPUSView_;
    bool tabStripManaged_ = true;
    platform::ViewPtr containerView_;
    std::shared_ptr<ProfileTableContentTabbedView> tabControlView_;
    platform::ViewPtr pusContainerView_;
};
