#pragma once

#include "Classes/ui/VQUActivityIndicatorView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

// Covers a screen while a request runs: a dark box with a spinner or an icon and a title of up
// to two lines, one row height above the centre. Main thread only.
class VQUBusyStateView : public platform::View {
public:
    // A plain 20-point white spinner for views that draw their own.
    class Spinner : public platform::View {
    public:
        Spinner() : View(platform::Rect(0, 0, 20, 20)) {}
        std::string className() const override { return "UIActivityIndicatorView"; }
        void startAnimating() { animating_ = true; }
        void stopAnimating() { animating_ = false; }
        bool isAnimating() const { return animating_; }
        platform::Size sizeThatFits(platform::Size) const override { return {20, 20}; }
        void drawRect(cairo_t* cr, const platform::Rect& rect) override;

    private:
        bool animating_ = false;
    };

    // Views link to their superview weakly, so subviews are added once the view is shared.
    static std::shared_ptr<VQUBusyStateView> create(platform::Rect frame);
    struct Private {};
    VQUBusyStateView(Private, platform::Rect frame);
    std::string className() const override { return "VQUBusyStateView"; }

    std::string title() const { return label_->text(); }
    void setTitle(const std::string& title);
    std::shared_ptr<const platform::Image> icon() const { return iconView_->image(); }
    // An icon hides the spinner; none shows it again, in whatever state its owner left it.
    void setIcon(std::shared_ptr<const platform::Image> icon);

    const std::shared_ptr<platform::View>& containerView() const { return containerView_; }
    // The box's spinner: the application's small loading indicator in white, shown while no icon
    // is set whether or not it animates; callers start and stop it.
    const std::shared_ptr<VQUActivityIndicatorView>& progressView() const { return progressView_; }
    const std::shared_ptr<platform::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<platform::Label>& label() const { return label_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<platform::View> containerView_;
    std::shared_ptr<VQUActivityIndicatorView> progressView_;
    std::shared_ptr<platform::ImageView> iconView_;
    std::shared_ptr<platform::Label> label_;
};
