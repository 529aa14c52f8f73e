#pragma once

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"

#include <memory>

// Both answers optional.
class VQUAutoResizingTextViewDelegate {
public:
    virtual ~VQUAutoResizingTextViewDelegate() = default;
    virtual void autoResizingTextViewHeightChanged() {}
    virtual void rightViewVisibilityChangedWithVisible(bool visible) {}
};

// A text view that grows to its text: each change of its content size becomes its bounds
// height and the delegate hears of it. A placeholder label shows while it is empty; a view at
// its right edge (a clear button) shows only while there is text. Main thread only.
class VQUAutoResizingTextView : public platform::TextView {
public:
    // Made with its placeholder label as a subview, as the screens that host it need.
    static std::shared_ptr<VQUAutoResizingTextView> create(platform::Rect frame = {});
    struct Private {};
    VQUAutoResizingTextView(Private, platform::Rect frame);
    std::string className() const override { return "VQUAutoResizingTextView"; }

    const std::shared_ptr<platform::Label>& placeholderLabel() const { return placeholderLabel_; }
    // Called at once when the delegate is set.
    void setAutoResizingDelegate(std::weak_ptr<VQUAutoResizingTextViewDelegate> delegate);
    const platform::ViewPtr& rightView() const { return rightView_; }
    void setRightView(platform::ViewPtr view);
    bool showRightViewOnlyWhenText() const { return showRightViewOnlyWhenText_; }
    void setShowRightViewOnlyWhenText(bool value) {
        showRightViewOnlyWhenText_ = value;
        updateRightViewVisibility();
    }

    void setText(const std::string& text) override;
    void layoutSubviews() override;

private:
    void contentSizeChanged(platform::Size size);
    void textChanged();
    void updateRightViewVisibility();

    std::shared_ptr<platform::Label> placeholderLabel_;
    platform::ViewPtr rightView_;
    bool showRightViewOnlyWhenText_ = true;
    std::weak_ptr<VQUAutoResizingTextViewDelegate> delegate_;
    platform::ScopedObserver textObserver_;
};
