#pragma once

#include "Classes/ui/VQUCustomLeftRightIconPaddingTextField.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Label.h"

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

// A padded text field with an error line under it. The owner decides validity: the field asks
// its delegate when editing ends and when the text is set in code (an emptied text is valid
// without asking), never while the user types; typing only moves the empty field's fill.
// Return asks the delegate and inserts nothing. 40 points high, 64 while the line shows.
// Main thread only.
class VQUValidatingTextField : public platform::View, public platform::TextFieldDelegate {
public:
    static std::shared_ptr<VQUValidatingTextField> create(platform::Rect frame = {0, 0, 280, 40});
    explicit VQUValidatingTextField(platform::Rect frame);
    ~VQUValidatingTextField() override;
    std::string className() const override { return "VQUValidatingTextField"; }

    const std::shared_ptr<VQUCustomLeftRightIconPaddingTextField>& textField() const { return textField_; }
    const std::shared_ptr<platform::Label>& validationErrorLabel() const { return validationErrorLabel_; }
    std::shared_ptr<VQUValidatingTextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQUValidatingTextFieldDelegate> delegate) { delegate_ = std::move(delegate); }

    // Texts are keys of the string table (a text that is no key shows as it is).
    const std::string& textFieldPlaceholderText() const { return textField_->placeholder(); }
    void setTextFieldPlaceholderText(const std::string& text);
    const platform::ColorPtr& textFieldPlaceholderTextColor() const { return placeholderColor_; }
    void setTextFieldPlaceholderTextColor(platform::ColorPtr color);
    const std::string& validationErrorText() const { return validationErrorLabel_->text(); }
    // Changes the words only, not whether the line shows.
    void setValidationErrorText(const std::string& text);
    // The border while valid and the empty field's fill.
    const platform::ColorPtr& validTextBorderBackgroundColor() const { return validColor_; }
    void setValidTextBorderBackgroundColor(platform::ColorPtr color);
    // The border while invalid and the error line's words.
    const platform::ColorPtr& invalidTextBorderColor() const { return invalidTextBorderColor_; }
    void setInvalidTextBorderColor(platform::ColorPtr color);

    bool isShowingError() const { return validationErrorLabel_->alpha() > 0; }
    double intrinsicHeight() const { return isShowingError() ? 64 : 40; }
    platform::Size sizeThatFits(platform::Size size) const override { return {size.width, intrinsicHeight()}; }
    void layoutSubviews() override;

    void textFieldDidEndEditing(platform::TextField&) override { judge(); }
    bool textFieldShouldReturn(platform::TextField&) override;

private:
    void textSet();
    void judge();
    void showValid(bool valid);
    void statusChanged();
    void refreshBackground();

    std::shared_ptr<VQUCustomLeftRightIconPaddingTextField> textField_;
    std::shared_ptr<platform::Label> validationErrorLabel_;
    std::weak_ptr<VQUValidatingTextFieldDelegate> delegate_;
    platform::ColorPtr placeholderColor_;
    platform::ColorPtr validColor_;
    platform::ColorPtr invalidTextBorderColor_;
    platform::ScopedObserver changes_;
};
