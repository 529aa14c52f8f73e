#pragma once

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

#include <memory>
#include <string>

class VQUValidatingTextField;

// Every method but the first is optional.
class VQUValidatingTextFieldDelegate {
public:
    virtual ~VQUValidatingTextFieldDelegate() = default;
    virtual bool isTextValidWithValidatingTextField(VQUValidatingTextField&) = 0;
    virtual void validationStatusChangedWithValidatingTextField(VQUValidatingTextField&) {}
    virtual void returnKeyTappedWithValidatingTextField(VQUValidatingTextField&) {}
};

// A padded text field (VQUCustomLeftRightIconPaddingTextField) with an error line under it:
// every change of the text, and the end of editing, asks the delegate whether the text is valid (an emptied text while typing is valid without
// asking) and shows the line and the invalid border colour when not. Return asks the delegate
// and inserts nothing. 40 points high, 64 while the line shows. Main thread only.
class VQUValidatingTextField : public platform::View, public platform::TextFieldDelegate {
public:
    static std::shared_ptr<VQUValidatingTextField> create(platform::Rect frame = {0, 0, 280, 40});
    explicit VQUValidatingTextField(platform::Rect frame);
    ~VQUValidatingTextField() override;
    std::string className() const override { return "VQUValidatingTextField"; }

    const std::shared_ptr<platform::TextField>& textField() const { return textField_; }
    const std::shared_ptr<platform::Label>& validationErrorLabel() const { return validationErrorLabel_; }
    std::shared_ptr<VQUValidatingTextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQUValidatingTextFieldDelegate> delegate) { delegate_ = std::move(delegate); }
    void setTextFieldPlaceholderText(const std::string& text);
    void setTextFieldPlaceholderTextColor(platform::ColorPtr color);
    void setValidTextBorderBackgroundColor(platform::ColorPtr color);
    void setInvalidTextBorderColor(platform::ColorPtr color) { invalidTextBorderColor_ = std::move(color); }
    bool isShowingError() const { return validationErrorLabel_->alpha() > 0; }

    double intrinsicHeight() const { return isShowingError() ? 64 : 40; }
    platform::Size sizeThatFits(platform::Size size) const override { return {size.width, intrinsicHeight()}; }
    void layoutSubviews() override;

    void textFieldDidEndEditing(platform::TextField&) override { validate(true); }
    bool textFieldShouldReturn(platform::TextField&) override;

private:
    void textChanged();
    void validate(bool atEnd);
    void show(bool valid);

    std::shared_ptr<platform::TextField> textField_;
    std::shared_ptr<platform::Label> validationErrorLabel_;
    std::weak_ptr<VQUValidatingTextFieldDelegate> delegate_;
    platform::ColorPtr validColor_;
    platform::ColorPtr invalidTextBorderColor_;
    platform::ScopedObserver changes_;
};
