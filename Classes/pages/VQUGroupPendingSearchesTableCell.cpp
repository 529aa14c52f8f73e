/*
 * Shows a count in a rounded grey badge at the right of a row, with the row's text at a fixed left
 * inset. Constraints place the badge, while the text label is moved by hand after each constraint
 * pass. A new count changes the width constraint and asks for another layout, so the constraint
 * has to be kept from setup onwards.
 */
#include "Classes/pages/VQUGroupPendingSearchesTableCell.h"

#include "Classes/ui/UIColor+VQF.h"
#include "Classes/ui/UIImage+VQImageEffects.h"

#include "platform/system/Device.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <algorithm>

using namespace platform;

VQUGroupPendingSearchesTableCell::VQUGroupPendingSearchesTableCell(std::weak_ptr<PeravoItemListHost> host,
                                                                   std::string reuseIdentifier)
    : VQUPeravoTableCell(std::move(host), std::move(reuseIdentifier)) {}

void VQUGroupPendingSearchesTableCell::setup() { VQUPeravoTableCell::setup(); }

void VQUGroupPendingSearchesTableCell::setupSubviews() {
    VQUPeravoTableCell::setupSubviews();
    setIsDisclosureImageHidden(false);
    auto badge = Button::buttonWithType(ButtonType::Custom);
    // The badge is for display and takes no taps. Being disabled, it needs its colour and
    // background set for that state too, hence the loop over both.
    badge->setEnabled(false);
    badge->titleLabel()->setFont(Font::boldSystemFontOfSize(15));
    const auto background = vq_imageWithTintColor(Image::imageNamed("ios7_squircle-default"), vqf_colorFromString("ch,bebebe"));
    for (const unsigned state : {unsigned(ControlStateNormal), unsigned(ControlStateDisabled)}) {
        badge->setTitleColor(Color::blackColor(), state);
        badge->setBackgroundImage(background, state);
    }
    // Without the badge image the tint alone keeps the number readable.
    if (!background) badge->setBackgroundColor(vqf_colorFromString("ch,bebebe"));
    numberOfPendingSearchesButton_ = badge;
    contentView()->addSubview(badge);
    const auto& content = contentView();
    addConstraints(*content, LayoutConstraint::constraintsWithVisualFormat("[button]-20-|", {{"button", badge}}));
    addConstraints(*content, {LayoutConstraint::constraintWithItem(badge, LayoutConstraint::Attribute::CenterY, content,
                                                                   LayoutConstraint::Attribute::CenterY, 1, 0)});
    buttonWidthConstraint_ = LayoutConstraint::constraintWithItem(
        badge, LayoutConstraint::Attribute::Width, nullptr, LayoutConstraint::Attribute::NotAnAttribute, 1, kBadgeInitialWidth);
    addConstraints(*content, {buttonWidthConstraint_});
    textLabel()->setFont(Font::systemFontOfSize(14));
    textLabel()->setTextColor(Color::lightGrayColor());
    textLabel()->setBackgroundColor(Color::clearColor());
    textLabel()->setTextAlignment(TextAlignment::Left);
}

void VQUGroupPendingSearchesTableCell::setNumberOfPendingSearchesInGroup(std::int64_t count) {
    numberOfPendingSearchesInGroup_ = count;
    numberOfPendingSearchesButton_->setTitle(std::to_string(count), ControlStateNormal);
    const double fitting = numberOfPendingSearchesButton_->sizeThatFits({0, 0}).width;
    // Four points of padding, but no narrower than the minimum: a title 13 wide gives 17 and so
    // 20, one 30 wide gives 34. The constant is written directly, so the layout requests below
    // follow it.
    buttonWidthConstraint_->constant_ = std::max(fitting + 4, kBadgeMinimumWidth);
    contentView()->setNeedsLayout();
    setNeedsLayout();
}

void VQUGroupPendingSearchesTableCell::layoutSubviews() {
    VQUPeravoTableCell::layoutSubviews();
    // The base lays out first, then the constraints set the badge, and the text label's left edge
    // comes last so that neither pass overrides it.
    layoutWithConstraints(*contentView());
    Rect frame = textLabel()->frame();
    textLabel()->setFrame(
        {Device::userInterfaceIdiom() == UserInterfaceIdiom::Pad ? 32.0 : 22.0, frame.y(), frame.width(), frame.height()});
}
