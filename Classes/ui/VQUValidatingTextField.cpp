/*
 * Combines an inner text field with an error label and reacts to three events: text set in code,
 * the end of editing, and typing. The first two reach a verdict, shown by showValid before
 * statusChanged tells the delegate, so the delegate already sees the new state. Typing only
 * refreshes the fill. The label's alpha is the one record of validity, and the reported height
 * follows from it. Instances must come from create, as the constructor alone neither attaches the
 * children nor connects the events.
 */
#include "Classes/ui/VQUValidatingTextField.h"

#include "Classes/ui/VQUIAppearanceFontColorClass.h"
#include "Classes/ui/VQULocalizedString.h"

#include <algorithm>

namespace {

using FontClass = VQUIAppearanceFontColorClass::FontClass;
using FontSizeClass = VQUIAppearanceFontColorClass::FontSizeClass;

// Field, gap and error line add up to 40 + 4 + 20 = 64. intrinsicHeight() repeats 40 and 64 as
// literals, so change them together.
constexpr double kFieldHeight = 40;
constexpr double kErrorGap = 4;
constexpr double kErrorHeight = 20;

platform::ColorPtr lightGrey() { return platform::Color::colorWithRed(0.8, 0.8, 0.8, 1); }

} // namespace

std::shared_ptr<VQUValidatingTextField> VQUValidatingTextField::create(platform::Rect frame) {
    auto field = std::make_shared<VQUValidatingTextField>(frame);
    // Children join once the field is owned: a view being constructed cannot be a parent yet.
    field->addSubview(field->textField_);
    field->addSubview(field->validationErrorLabel_);
    field->textField_->setDelegate(std::static_pointer_cast<platform::TextFieldDelegate>(field));
    std::weak_ptr<VQUValidatingTextField> weak = field;
    // The inner field belongs to this view, so an observer holding the view strongly would form a
    // cycle and neither would be freed.
    field->textField_->setTextObserver([weak] {
        if (auto self = weak.lock()) self->textSet();
    });
    auto& center = platform::NotificationCenter::defaultCenter();
    field->changes_ =
        platform::ScopedObserver(center, center.addObserver(platform::UITextFieldTextDidChangeNotification,
                                                            field->textField_.get(), [weak](const platform::Notification&) {
                                                                if (auto self = weak.lock()) self->refreshBackground();
                                                            }));
    return field;
}

VQUValidatingTextField::VQUValidatingTextField(platform::Rect frame) : View(frame), placeholderColor_(lightGrey()) {
    textField_ = std::make_shared<VQUCustomLeftRightIconPaddingTextField>();
    textField_->setFrame({0, 0, frame.width(), kFieldHeight});
    validationErrorLabel_ =
        std::make_shared<platform::Label>(platform::Rect{0, kFieldHeight + kErrorGap, frame.width(), kErrorHeight});
    // Hidden through alpha, not removed, so the view starts out valid and reports a height of 40.
    validationErrorLabel_->setAlpha(0);
    validationErrorLabel_->setNumberOfLines(0);
    validationErrorLabel_->setFont(VQUIAppearanceFontColorClass::font(static_cast<long>(FontClass::HelveticaNeueLight),
                                                                      static_cast<long>(FontSizeClass::Size12)));
    textField_->setPlaceholderColor(placeholderColor_);
}

VQUValidatingTextField::~VQUValidatingTextField() {
    // The inner field may outlive this view in a caller's hands.
    textField_->setTextObserver(nullptr);
}

void VQUValidatingTextField::setTextFieldPlaceholderText(const std::string& text) {
    textField_->setPlaceholder(text.empty() ? std::string() : VQULocalizedString::localizedStringForKey(text));
    textField_->setPlaceholderColor(placeholderColor_);
}

void VQUValidatingTextField::setTextFieldPlaceholderTextColor(platform::ColorPtr color) {
    placeholderColor_ = std::move(color);
    // The text setter also applies the colour, which is why the change goes through it. The
    // placeholder is already localized and gets looked up again, which leaves a text that is no
    // key as it is.
    setTextFieldPlaceholderText(textField_->placeholder());
}

void VQUValidatingTextField::setValidationErrorText(const std::string& text) {
    validationErrorLabel_->setText(text.empty() ? std::string() : VQULocalizedString::localizedStringForKey(text));
}

void VQUValidatingTextField::setValidTextBorderBackgroundColor(platform::ColorPtr color) {
    validColor_ = std::move(color);
    // Fill and border change at once, without regard to the text or the verdict. The next
    // refreshBackground or showValid chooses again.
    textField_->setBackgroundColor(validColor_);
    textField_->setBorderColor(validColor_);
}

void VQUValidatingTextField::setInvalidTextBorderColor(platform::ColorPtr color) {
    invalidTextBorderColor_ = std::move(color);
    // Only the error text changes colour here; the border takes it at the next showValid(false).
    validationErrorLabel_->setTextColor(invalidTextBorderColor_);
}

void VQUValidatingTextField::layoutSubviews() {
    const double w = bounds().width();
    textField_->setFrame({0, 0, w, kFieldHeight});
    // A long error wraps below the view's own 64 points: the height never follows it.
    const double lines = validationErrorLabel_->sizeThatFits({w, 10000}).height;
    // The error line's 20 points are a minimum: text measuring 15 high keeps 20, while text
    // measuring 45 gets 45.
    validationErrorLabel_->setFrame({0, kFieldHeight + kErrorGap, w, std::max(kErrorHeight, lines)});
}

// The fill is refreshed last and reads the text again, so it is still right if the delegate
// changed the text during the calls before it.
void VQUValidatingTextField::textSet() {
    // Emptied in code: valid without asking.
    if (textField_->text().empty()) {
        showValid(true);
        statusChanged();
    } else {
        judge();
    }
    refreshBackground();
}

void VQUValidatingTextField::judge() {
    auto d = delegate();
    // Without a delegate any text counts as valid.
    showValid(!d || d->isTextValidWithValidatingTextField(*this));
    statusChanged();
}

void VQUValidatingTextField::showValid(bool valid) {
    // Must come before the layout requests: isShowingError() and intrinsicHeight() read this
    // alpha.
    validationErrorLabel_->setAlpha(valid ? 0 : 1);
    textField_->setBorderColor(valid ? validColor_ : invalidTextBorderColor_);
    // The owner lays out by this view's height: the screen that holds it, however deep, lays out
    // again, so the rows under it move down for the error line instead of lying under it.
    setNeedsLayout();
    for (auto ancestor = superview(); ancestor; ancestor = ancestor->superview()) ancestor->setNeedsLayout();
}

void VQUValidatingTextField::statusChanged() {
    if (auto d = delegate()) d->validationStatusChangedWithValidatingTextField(*this);
}

void VQUValidatingTextField::refreshBackground() {
    // An empty field is filled with the valid colour; any text takes the fill away.
    textField_->setBackgroundColor(textField_->text().empty() ? validColor_ : nullptr);
}

bool VQUValidatingTextField::textFieldShouldReturn(platform::TextField&) {
    if (auto d = delegate()) d->returnKeyTappedWithValidatingTextField(*this);
    // Return does not end editing here, so no verdict follows unless the delegate ends it or sets
    // the text.
    return false;
}
