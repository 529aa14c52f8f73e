/*
 * Makes a continuous slider move in steps, one for each title, with a dot on the track and a label
 * below for every step. A drag reaches sliderValueChanged, which rounds the value to the nearest
 * step, moves the thumb there and tells the delegate if the step differs from currentSliderValue_.
 * A tap on a dot sets the slider first and then takes the same path, while
 * setSelectedTimeTitleIndex moves everything without a message. Dots and labels are created in
 * make and get their places in layoutSubviews.
 */
#include "Classes/mapscreens/VQUMapConfigurationTimeSliderFilterView.h"

#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUIShapeGenerator.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<VQUMapConfigurationTimeSliderFilterView>
VQUMapConfigurationTimeSliderFilterView::make(platform::Rect frame, std::vector<std::string> titles) {
    auto view = std::make_shared<VQUMapConfigurationTimeSliderFilterView>(frame, std::move(titles));
    // The view owns the slider and buttons, and they keep these callbacks. A strong pointer
    // captured here would form a cycle and the view would never be freed.
    std::weak_ptr<VQUMapConfigurationTimeSliderFilterView> weak = view;
    view->addSubview(view->slider_);
    view->slider_->addTarget(
        view.get(),
        [weak](platform::Control&) {
            if (auto self = weak.lock()) self->sliderValueChanged();
        },
        platform::ControlEventValueChanged);
    // A finger may leave the slider during a drag, so lifting it outside ends the change just as
    // lifting it inside does.
    view->slider_->addTarget(
        view.get(),
        [weak](platform::Control&) {
            if (auto self = weak.lock()) self->sliderValueChangeEnded();
        },
        platform::ControlEventTouchUpInside | platform::ControlEventTouchUpOutside);
    auto dot = VQUIShapeGenerator::imageOfEllipseWithSize({8, 8}, VQUIAppearanceFactory::globalTintColor());
    for (long i = 0; i < view->steps(); ++i) {
        auto button = std::make_shared<platform::Button>(platform::Rect{0, 0, kDotSize, kDotSize}, platform::ButtonType::Custom);
        button->setImage(dot, platform::ControlStateNormal);
        button->setImage(dot, platform::ControlStateDisabled);
        // The tag is the step number; dotButtonAction and
        // updateButtonStatesWithSelectedSliderValue find the step by it.
        button->setTag(i);
        button->addTarget(
            view.get(),
            [weak](platform::Control& sender) {
                if (auto self = weak.lock()) self->dotButtonAction(static_cast<const platform::Button&>(sender));
            },
            platform::ControlEventTouchUpInside);
        view->buttons_.push_back(button);
        view->addSubview(button);
    }
    for (long i = 0; i < view->steps(); ++i) {
        auto label = std::make_shared<platform::Label>(platform::Rect{0, 0, 10, 10});
        label->setBackgroundColor(platform::Color::clearColor());
        label->setTextColor(platform::Color::lightTextColor());
        label->setFont(platform::Font::systemFontOfSize(14));
        label->setNumberOfLines(0);
        label->setLineBreakMode(platform::LineBreakMode::ByWordWrapping);
        label->setText(view->titles_[static_cast<std::size_t>(i)]);
        // The outer titles align with the ends of the row. With a single title the first test wins
        // and it is left aligned.
        label->setTextAlignment(i == 0                   ? platform::TextAlignment::Left
                                : i == view->steps() - 1 ? platform::TextAlignment::Right
                                                         : platform::TextAlignment::Center);
        view->labels_.push_back(label);
        view->addSubview(label);
    }
    view->updateButtonStatesWithSelectedSliderValue(0);
    return view;
}

VQUMapConfigurationTimeSliderFilterView::VQUMapConfigurationTimeSliderFilterView(platform::Rect frame,
                                                                                 std::vector<std::string> titles)
    : platform::View(frame), titles_(std::move(titles)) {
    slider_ = std::make_shared<platform::Slider>(platform::Rect{10, 10, frame.size.width - 20, 20});
    slider_->setAutoresizingMask(platform::AutoresizingFlexibleWidth);
    slider_->setContinuous(true);
    setBackgroundColor(platform::Color::clearColor());
}

// The slider runs from 0 to 1, so five titles give 0.25 a step, with the last step at exactly 1.
// One title or none gives 0, which avoids a division by zero.
double VQUMapConfigurationTimeSliderFilterView::stepValue() const { return steps() > 1 ? 1.0 / (steps() - 1) : 0.0; }

void VQUMapConfigurationTimeSliderFilterView::setSliderStep(long step) {
    slider_->setValue(static_cast<float>(step * stepValue()));
}

// Reads the step back from the slider, whose value has normally been moved onto a step already:
// with five titles 0.75 gives 3.
long VQUMapConfigurationTimeSliderFilterView::selectedTimeTitleIndex() const {
    if (steps() < 2) return 0;
    // The value cut to a step; the small margin keeps a step's own float from falling below it.
    return static_cast<long>(slider_->value() * (steps() - 1) + 1e-4);
}

// Also records the step as the current one, so the next drag is compared with it. The index must
// be a valid step, as it is not checked here.
void VQUMapConfigurationTimeSliderFilterView::setSelectedTimeTitleIndex(long index) {
    updateButtonStatesWithSelectedSliderValue(index);
    setSliderStep(index);
    currentSliderValue_ = index;
}

// Hides the dot where the thumb stands and shows the others again.
void VQUMapConfigurationTimeSliderFilterView::updateButtonStatesWithSelectedSliderValue(long step) {
    for (const auto& button : buttons_) button->setHidden(button->tag() == step);
}

void VQUMapConfigurationTimeSliderFilterView::sliderValueChanged() {
    // Adding 0.5 before the cut rounds to the nearest step. With five titles a value of 0.6 gives
    // 2.9, so step 2 and a thumb at 0.5; 0.65 gives 3.1, so step 3 and 0.75.
    const long step = steps() > 1 ? static_cast<long>(slider_->value() * (steps() - 1) + 0.5) : 0;
    updateButtonStatesWithSelectedSliderValue(step);
    setSliderStep(step);
    const long previous = currentSliderValue_;
    // Stored before the delegate is called, so a delegate that sets the index from its callback is
    // not overwritten afterwards. A drag sends many events within one step, and the comparison
    // with the previous step keeps those from the delegate.
    currentSliderValue_ = step;
    if (step != previous)
        if (auto delegate = delegate_.lock()) delegate->configurationTimeSliderViewValueChanged(*this, step);
}

void VQUMapConfigurationTimeSliderFilterView::sliderValueChangeEnded() {
    if (auto delegate = delegate_.lock()) delegate->configurationTimeSliderViewValueChangeEnded(*this);
}

void VQUMapConfigurationTimeSliderFilterView::dotButtonAction(const platform::Button& button) {
    updateButtonStatesWithSelectedSliderValue(button.tag());
    // Must come before sliderValueChanged, which works out the step from the slider's value. That
    // call is made by hand because setting the value in code does not raise the slider's own
    // event.
    setSliderStep(button.tag());
    sliderValueChanged();
}

void VQUMapConfigurationTimeSliderFilterView::layoutSubviews() {
    platform::View::layoutSubviews();
    // Layout may run before make has added the dots, or with no titles at all. Returning here
    // protects front() and the division by n below.
    if (buttons_.empty()) return;
    const long n = steps();
    const platform::Rect track = slider_->frame();
    // Distance between dot centres. A track 300 wide starting at 10 with five titles gives 75, so
    // the centres lie at 10, 85, 160, 235 and 310.
    const double spacing = n > 1 ? track.size.width / static_cast<double>(n - 1) : 0;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const platform::Size size = buttons_[i]->frame().size;
        buttons_[i]->setFrame({std::floor(track.origin.x - size.width * 0.5 + spacing * static_cast<double>(i)),
                               std::floor(track.origin.y + (track.size.height - size.height) * 0.5), size.width, size.height});
    }
    const platform::Rect first = buttons_.front()->frame();
    const double top = first.origin.y + first.size.height + 5;
    const double available = bounds().size.height - top;
    // Each label gets an equal share of the width less a gap of 2: 320 wide with five titles
    // leaves 62, and longer titles wrap.
    const double widest = bounds().size.width / static_cast<double>(n) - 2;
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        const auto& label = labels_[i];
        const platform::Size fit = label->sizeThatFits({widest, available});
        const double w = std::ceil(std::min(fit.width, widest)), h = std::ceil(std::min(fit.height, available));
        const platform::Rect button = buttons_[i]->frame();
        double x;
        // The first and last labels are held 5 inside the outer edges of their dots so that they
        // extend towards the middle; the others are centred under theirs. Labels and dots share an
        // index because make creates one of each per step.
        if (i == 0)
            x = button.origin.x + 5;
        else if (i + 1 == labels_.size())
            x = button.origin.x + button.size.width - 5 - w;
        else
            x = button.origin.x + std::floor(button.size.width / 2) - std::floor(w / 2);
        label->setFrame({x, top, w, h});
    }
}
