#pragma once

#include "Classes/pages/InfoHeaderViewHeadingView.h"
#include "Classes/pages/KenBurnsImageView.h"

#include "platform/ui/Button.h"
#include "platform/ui/GradientView.h"
#include "platform/ui/View.h"

#include <memory>

// The large header of the item info screens: artwork under a shade, a transparent button over it
// and the heading strip. Lays out in full only when its size changed. Main thread.
class InfoHeaderView : public platform::View {
public:
    explicit InfoHeaderView(platform::Rect frame);
    ~InfoHeaderView() override;
    std::string className() const override { return "InfoHeaderView"; }

    static double preferredHeight();

    const std::shared_ptr<KenBurnsImageView>& artView() const { return artView_; }
    const std::shared_ptr<platform::Button>& artButton() const { return artButton_; }
    const std::shared_ptr<InfoHeaderViewHeadingView>& headingView() const { return headingView_; }
    // The shade over the artwork (a plain view until the platform draws gradient layers).
    const std::shared_ptr<platform::GradientView>& gradientLayer() const { return gradientLayer_; }
    bool isPad() const { return isPad_; }

    // Forgets the last layout's size so that the next pass lays out in full.
    virtual void setNeedsFullLayout();
    void layoutSubviews() override;

    void prepareForAnimatedDisplay();
    void doAnimatedDisplay();

private:
    bool isPad_;
    platform::Rect rect_;
    std::shared_ptr<KenBurnsImageView> artView_;
    std::shared_ptr<platform::Button> artButton_;
    std::shared_ptr<InfoHeaderViewHeadingView> headingView_;
    std::shared_ptr<platform::GradientView> gradientLayer_;
};

// The station screen's header.
class StationInfoHeaderView : public InfoHeaderView {
public:
    using InfoHeaderView::InfoHeaderView;
    std::string className() const override { return "StationInfoHeaderView"; }
    void setNeedsFullLayout() override;
};
