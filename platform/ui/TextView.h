#pragma once

#include "platform/ui/TextInputView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class TextView;

// Every answer is optional: by default every edit is allowed and nothing is told.
class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual void textViewDidBeginEditing(TextView&) {}
    virtual void textViewDidEndEditing(TextView&) {}
    virtual bool textViewShouldChangeTextInRange(TextView&, TextRange, const std::string& replacement) { return true; }
    virtual void textViewDidChange(TextView&) {}
};

inline constexpr const char* UITextViewTextDidChangeNotification = "UITextViewTextDidChangeNotification";

// Several lines of editable text inside the text container's insets. Its content size (the
// width and the height the text needs) is kept current; an observer hears every change of it.
// Return types a line feed, which the delegate is asked about like any other edit.
class TextView : public TextInputView {
public:
    explicit TextView(Rect frame = {});
    std::string className() const override { return "UITextView"; }

    const EdgeInsets& textContainerInset() const { return inset_; }
    void setTextContainerInset(const EdgeInsets& inset);
    // The text's lines as laid out in the text container (origin at the container's top left).
    std::vector<TextLineFragment> lineFragments() const;
    Size contentSize() const { return contentSize_; }
    // Called with the new size each time it changes.
    void setContentSizeObserver(std::function<void(Size)> observer) { contentSizeObserver_ = std::move(observer); }
    void setDelegate(std::weak_ptr<TextViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }

    void setText(const std::string& text) override;
    void setFrame(const Rect& frame) override;
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    void drawRect(cairo_t* cr, const Rect& rect) override;
    std::string dumpState() const override;

protected:
    bool shouldChangeText(TextRange range, const std::string& replacement) override;
    void textDidChange() override;
    void returnPressed() override;
    bool isMultiline() const override { return true; }
    Rect textRect() const override;
    // Measures the text and tells the observer when the size changed.
    void updateContentSize();

private:
    EdgeInsets inset_{8, 0, 8, 0};
    Size contentSize_;
    std::function<void(Size)> contentSizeObserver_;
    std::weak_ptr<TextViewDelegate> delegate_;
};

} // namespace platform
