#include "Classes/ui/VQUValidatingTextField.h"

#include "Classes/ui/VQUCustomLeftRightIconPaddingTextField.h"

std::shared_ptr<VQUValidatingTextField> VQUValidatingTextField::create(platform::Rect frame) {
    auto field = std::make_shared<VQUValidatingTextField>(frame);
    // Children join once the field is owned: a view being constructed cannot be a parent yet.
    field->addSubview(field->textField_);
    field->addSubview(field->validationErrorLabel_);
    field->textField_->setDelegate(std::static_pointer_cast<platform::TextFieldDelegate>(field));
    std::weak_ptr<VQUValidatingTextField> weak = field;
    auto& center = platform::NotificationCenter::defaultCenter();
    field->changes_ =
        platform::ScopedObserver(center, center.addObserver(platform::UITextFieldTextDidChangeNotification,
                                                            field->textField_.get(), [weak](const platform::Notification&) {
                                                                if (auto self = weak.lock()) self->textChanged();
                                                            }));
    return field;
}

VQUValidatingTextField::VQUValidatingTextField(platform::Rect frame) : View(frame) {
    textField_ = std::make_shared<VQUCustomLeftRightIconPaddingTextField>();
    textField_->setFrame({0, 0, frame.width(), 40});
    validationErrorLabel_ = std::make_shared<platform::Label>(platform::Rect{0, 40, frame.width(), 24});
    validationErrorLabel_->setAlpha(0);
}

VQUValidatingTextField::~VQUValidatingTextField() = default;

void VQUValidatingTextField::setTextFieldPlaceholderText(const std::string& text) { textField_->setPlaceholder(text); }

void VQUValidatingTextField::setTextFieldPlaceholderTextColor(platform::ColorPtr color) {
    textField_->setPlaceholderColor(std::move(color));
}

void VQUValidatingTextField::setValidTextBorderBackgroundColor(platform::ColorPtr color) {
    validColor_ = std::move(color);
    if (!isShowingError()) show(true);
}

void VQUValidatingTextField::layoutSubviews() {
    const double w = bounds().width();
    textField_->setFrame({0, 0, w, 40});
    validationErrorLabel_->setFrame({0, 40, w, 24});
}

void VQUValidatingTextField::textChanged() {
    if (textField_->text().empty()) {
        show(true);
        if (auto d = delegate()) d->validationStatusChangedWithValidatingTextField(*this);
        return;
    }
    validate(false);
}

void VQUValidatingTextField::validate(bool) {
    auto d = delegate();
    show(!d || d->isTextValidWithValidatingTextField(*this));
    if (d) d->validationStatusChangedWithValidatingTextField(*this);
}

void VQUValidatingTextField::show(bool valid) {
    validationErrorLabel_->setAlpha(valid ? 0 : 1);
    textField_->setBackgroundColor(validColor_);
    textField_->setBorderColor(valid ? validColor_ : invalidTextBorderColor_);
    setNeedsLayout();
}

bool VQUValidatingTextField::textFieldShouldReturn(platform::TextField&) {
    if (auto d = delegate()) d->returnKeyTappedWithValidatingTextField(*this);
    return false;
}
