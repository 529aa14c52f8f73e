#include "Classes/pages/InfoHeaderViewHeadingView.h"

#include "Classes/cards/VQUPeravoItemITMSButton.h"
#include "library/VQFoundation/UIDevice+VQF.h"

#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLayout.h"

#include <cmath>

using namespace platform;

namespace {

constexpr double kHeadingStripMaxHeight = 60;

FontPtr headingSystemFont(double size, bool bold) {
    return bold ? Font::boldSystemFontOfSize(size) : Font::systemFontOfSize(size);
}

double headingTextHeight(const std::string& text, const FontPtr& font, double width) {
    return TextLayout::measure(text, font, width, 0, LineBreakMode::ByWordWrapping).size.height;
}

} // namespace

FontPtr systemFontWithMinSize(double minSize, double maxSize, bool isBold, Size constrainedToSize, const std::string& text) {
    FontPtr font = headingSystemFont(maxSize, isBold);
    if (std::trunc(maxSize) <= minSize) return font;
    long hi = long(maxSize), lo = long(minSize);
    for (long counter = long(maxSize - 1); double(counter) > minSize; --counter) {
        const long mid = (hi + lo + 1) / 2;
        font = headingSystemFont(double(mid), isBold);
        if (headingTextHeight(text, font, constrainedToSize.width) > constrainedToSize.height)
            hi = mid - 1;
        else
            lo = mid;
        if (hi == lo) return headingSystemFont(double(lo), isBold);
    }
    return font;
}

std::shared_ptr<InfoHeaderViewHeadingView> InfoHeaderViewHeadingView::initWithFrame(Rect frame) {
    return std::make_shared<InfoHeaderViewHeadingView>(frame);
}

InfoHeaderViewHeadingView::InfoHeaderViewHeadingView(Rect frame) : View(frame), isPad_(userInterfaceIdiomPad()) { build(); }

// The observation of the store button ends with the strip.
InfoHeaderViewHeadingView::~InfoHeaderViewHeadingView() { buyButton_->setTypeDidChangeHandler({}); }

std::shared_ptr<Label> InfoHeaderViewHeadingView::headingLabel(Rect frame) {
    const bool pad = userInterfaceIdiomPad();
    auto label = std::make_shared<Label>(frame);
    label->setLineBreakMode(LineBreakMode::ByWordWrapping);
    label->setNumberOfLines(0);
    label->setBackgroundColor(Color::clearColor());
    label->setTextColor(Color::whiteColor());
    label->setTextAlignment(TextAlignment::Left);
    label->setFont(Font::boldSystemFontOfSize(pad ? 22 : 20));
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(pad ? 16.0 / 22.0 : 0.8);
    label->setAutoresizingMask(AutoresizingFlexibleRightMargin | AutoresizingFlexibleBottomMargin);
    return label;
}

std::shared_ptr<Label> InfoHeaderViewHeadingView::subContentLabel(Rect frame) {
    auto label = std::make_shared<Label>(frame);
    label->setLineBreakMode(LineBreakMode::ByTruncatingTail);
    label->setNumberOfLines(0);
    label->setBackgroundColor(Color::clearColor());
    label->setTextColor(Color::colorWithWhite(1, 0.95));
    label->setTextAlignment(TextAlignment::Left);
    label->setFont(Font::systemFontOfSize(userInterfaceIdiomPad() ? 18 : 16));
    label->setAutoresizingMask(AutoresizingFlexibleRightMargin | AutoresizingFlexibleBottomMargin);
    return label;
}

void InfoHeaderViewHeadingView::build() {
    // Dark behind the start of the text, fading to a light shade across the strip.
    gradientLayer_ = std::make_shared<GradientView>(bounds());
    gradientLayer_->setUserInteractionEnabled(false);
    gradientLayer_->setGradient({Color::colorWithWhite(0, 0.95), Color::colorWithWhite(0, 0.4), Color::colorWithWhite(0, 0.4)},
                                {0, 0.7, 1}, {0, 0.5}, {1, 0.5});
    insertSubview(gradientLayer_, 0);

    label_ = headingLabel({0, 0, bounds().width(), 0});
    addSubview(label_);
    subLabel_ = subContentLabel({0, 0, bounds().width(), 0});
    addSubview(subLabel_);

    subLabelButton_ = Button::buttonWithType(ButtonType::Custom);
    subLabelButton_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    subLabelButton_->setEnabled(false);
    addSubview(subLabelButton_);

    buyButton_ = VQUPeravoItemITMSButton::button();
    buyButton_->setLoggingEnabled(true);
    buyButton_->setAutoresizingMask(AutoresizingFlexibleLeftMargin | AutoresizingFlexibleTopMargin |
                                    AutoresizingFlexibleBottomMargin);
    buyButton_->setEnabled(false);
    // A new look has another size: lay the strip out again.
    buyButton_->setTypeDidChangeHandler([this] { setNeedsLayout(); });
    addSubview(buyButton_);

    auto disclosure = Image::imageNamed("disclosureDefault");
    disclosureImageView_ = std::make_shared<ImageView>(Rect{{0, 0}, disclosure ? disclosure->size() : Size{}});
    disclosureImageView_->setImage(disclosure);
    disclosureImageView_->setAutoresizingMask(AutoresizingFlexibleRightMargin | AutoresizingFlexibleTopMargin |
                                              AutoresizingFlexibleBottomMargin);
    disclosureImageView_->setHidden(true);
    disclosureImageView_->setAlpha(0.5);
    addSubview(disclosureImageView_);
}

void InfoHeaderViewHeadingView::layoutSubviews() {
    const double W = bounds().width(), H = bounds().height();
    gradientLayer_->setFrame(bounds());

    const double textX = isPad_ ? 20 : 8;
    const bool headingShown = !label_->text().empty() && !label_->isHidden();
    const bool subtitleShown = !subLabel_->text().empty() && !subLabel_->isHidden();
    const bool buyShown = buyButton_->isEnabled();

    double textWidth = W - textX - 4;
    Size buySize;
    if (buyShown) {
        buySize = VQUPeravoItemITMSButton::sizeWithType(buyButton_->iTunesButtonType());
        const double x = isPad_ ? W - buySize.width : W - buySize.width + 4;
        buyButton_->setFrame({x, std::floor((H - buySize.height) / 2), buySize.width, buySize.height});
        textWidth = x - textX;
    }

    double headingHeight = 0, total = 0;
    if (headingShown) {
        const Size limit{textWidth, kHeadingStripMaxHeight};
        label_->setFont(systemFontWithMinSize(16, isPad_ ? 22 : 20, true, limit, label_->text()));
        headingHeight = std::min(headingTextHeight(label_->text(), label_->font(), textWidth), kHeadingStripMaxHeight);
        total = headingHeight + 8;
    }
    Rect heading{textX, 8, textWidth, headingHeight};

    Rect subtitle{textX, 0, textWidth, 0};
    if (subtitleShown) {
        const Size size = TextLayout::measure(subLabel_->text(), subLabel_->font(), textWidth).size;
        subtitle = {textX, heading.maxY() + 2, std::min(size.width, textWidth), size.height};
        if (subtitle.width() >= textWidth && !disclosureImageView_->isHidden())
            subtitle.size.width -= 4 + disclosureImageView_->bounds().width();
        total = subtitle.maxY();
    }

    if (total + 8 > kHeadingStripMaxHeight) {
        if (H != total + 8) {
            const Rect f = frame();
            setFrame({f.x(), f.y() + 52 - total, W, total + 8});
            if (growthHandler_) growthHandler_();
        }
    } else {
        const double block = heading.height() + subtitle.height() + (subtitleShown ? 2 : 0);
        const double y = std::floor((H - block) / 2);
        const double shift = y - heading.y();
        heading.origin.y = y;
        if (subtitleShown) subtitle.origin.y += shift;
    }
    label_->setFrame(heading);
    subLabel_->setFrame(subtitle);

    Rect buttonFrame = bounds();
    if (buyShown) buttonFrame.size.width -= isPad_ ? buySize.width + 20 : buySize.width - 4;
    subLabelButton_->setFrame(buttonFrame);
    subLabelButton_->setAccessibilityLabel(label_->text() + ", " + subLabel_->text());

    disclosureImageView_->setHidden(!subLabelButton_->isEnabled());
    if (!disclosureImageView_->isHidden()) {
        const Size image = disclosureImageView_->bounds().size;
        disclosureImageView_->setFrame({subtitle.maxX() + 2,
                                        subtitle.y() + 1 + std::floor((subtitle.height() - image.height) / 2), image.width,
                                        image.height});
    }
}
