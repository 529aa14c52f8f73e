/*
 * Builds and lays out a card row with a title, subtitle, thumbnail and arrow on top, and a hidden
 * view with a link line beneath. Most parts are made on first use, and the text setters only fill
 * them and ask for a layout. layoutSubviews then places them from top to bottom, each position
 * read from the frame above it, so its order must be kept. The row clips to its bounds, so the
 * lower parts show only as far as the row is tall enough. Taps on the link button reach a weakly
 * held delegate.
 */
#include "Classes/cards/VQUExpandingCardRow.h"

#include "Classes/net/VQUTransitionImageView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageEffects.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace {

constexpr const char* kExpandingRowArrowDown = "ic_btn_quillonet_help_arrow_down";
constexpr const char* kExpandingRowArrowUp = "ic_btn_quillonet_help_arrow_up";

// Keeps where its last touch ended, for the row to tell the hidden view from the link line.
class ExpandingRowLinkButton : public platform::Button {
public:
    using platform::Button::Button;
    double lastTouchY = 0;
    void touchesEnded(const std::vector<platform::Touch>& touches) override {
        // Stored before the base class handles the touch, so an action sent from there reads this
        // touch and not the previous one. The value is in the button's own coordinates.
        if (!touches.empty()) lastTouchY = touches.front().locationInView(*this).y;
        platform::Button::touchesEnded(touches);
    }
};

std::shared_ptr<const platform::Image> expandingRowArrow(const char* name) {
    auto image = platform::Image::imageNamed(name);
    if (!image) return nullptr;
    return platform::ImageEffects::templateImage(*image, *platform::Color::colorWithWhite(0.8, 1));
}

} // namespace

VQUExpandingCardRow::VQUExpandingCardRow(std::string reuseIdentifier) : VQUCardRow(std::move(reuseIdentifier)) {}

void VQUExpandingCardRow::setUp() {
    VQUCardRow::setUp();
    setClipsToBounds(true);
    expansionIndicator_ = std::make_shared<platform::ImageView>(expandingRowArrow(kExpandingRowArrowDown));
    // Remembered so that updateExpansionIndicator can skip setting the arrow already shown.
    indicatorImageName_ = kExpandingRowArrowDown;
    expansionIndicator_->setTintColor(platform::Color::colorWithWhite(0.8, 1));
    expansionIndicator_->setContentMode(platform::ContentMode::ScaleAspectFit);
    addSubview(expansionIndicator_);
}

double VQUExpandingCardRow::textWidth() const {
    // Based on the screen's width, not the row's. heightForRow_ is subtracted because it also
    // serves as the left edge of the texts.
    return platform::Screen::bounds().width() - padding_ - buttonSize_ - heightForRow_;
}

std::shared_ptr<platform::Label> VQUExpandingCardRow::makeLabel(double fontSize, double white) const {
    auto label = std::make_shared<platform::Label>(platform::Rect{});
    label->setFont(platform::Font::systemFontOfSize(fontSize));
    label->setTextColor(platform::Color::colorWithWhite(white, 1));
    label->setNumberOfLines(0);
    return label;
}

void VQUExpandingCardRow::placeMeasured(platform::Label& label, double x, double y) const {
    const auto size = label.sizeThatFits({textWidth(), 1000});
    label.setFrame({x, y, size.width, size.height});
}

// Only makes and fills the label; layoutSubviews measures it and adds it to the row. No title is
// shown as empty text.
void VQUExpandingCardRow::setTitle(std::optional<std::string> title) {
    title_ = std::move(title);
    if (!titleLabel_) titleLabel_ = makeLabel(16, 0.8);
    titleLabel_->setText(title_.value_or(""));
    setNeedsLayout();
}

// From the first call on the label exists, even for an empty subtitle. That alone changes the
// layout: the title is no longer centred, and visibleContentHeight stops answering the plain row
// height.
void VQUExpandingCardRow::setSubtitle(std::optional<std::string> subtitle) {
    subtitle_ = std::move(subtitle);
    if (!subtitleLabel_) subtitleLabel_ = makeLabel(12, 0.6);
    subtitleLabel_->setText(subtitle_.value_or(""));
    addSubview(subtitleLabel_);
    setNeedsLayout();
}

const std::shared_ptr<VQUTransitionImageView>& VQUExpandingCardRow::thumbnailImage() {
    if (!thumbnailImage_) {
        // Square and centred vertically: a row height of 60 and an image size of 40 would put its
        // top at 10.
        thumbnailImage_ = std::make_shared<VQUTransitionImageView>(
            platform::Rect{imageMargin_, (heightForRow_ - imageSize_) * 0.5, imageSize_, imageSize_});
        thumbnailImage_->setContentMode(platform::ContentMode::ScaleAspectFill);
    }
    return thumbnailImage_;
}

void VQUExpandingCardRow::setImageURL(std::optional<std::string> url) {
    imageURL_ = std::move(url);
    const auto& image = thumbnailImage();
    image->setImageURL(imageURL_, long(imageSize_));
    addSubview(image);
}

const platform::ViewPtr& VQUExpandingCardRow::hiddenView() {
    if (!hiddenView_) hiddenView_ = std::make_shared<platform::View>(platform::Rect{});
    return hiddenView_;
}

void VQUExpandingCardRow::setHiddenView(platform::ViewPtr view) {
    if (hiddenView_ && hiddenView_ != view) hiddenView_->removeFromSuperview();
    // Null is replaced by an empty view, so the layout always has a frame from which to place the
    // link line.
    hiddenView_ = view ? std::move(view) : std::make_shared<platform::View>(platform::Rect{});
    addSubview(hiddenView_);
    setNeedsLayout();
}

void VQUExpandingCardRow::setExpandButton(std::shared_ptr<platform::Button> button) {
    if (expandButton_ && expandButton_ != button) expandButton_->removeFromSuperview();
    expandButton_ = std::move(button);
    // Passing null just takes the old button away.
    if (!expandButton_) return;
    expandButton_->setBackgroundColor(platform::Color::clearColor());
    addSubview(expandButton_);
}

void VQUExpandingCardRow::setLinkTitle(std::optional<std::string> linkTitle) {
    linkTitle_ = std::move(linkTitle);
    // An existing label is taken out first and added again below, which puts it above its sibling
    // views.
    if (linkTitleLabel_)
        linkTitleLabel_->removeFromSuperview();
    else
        linkTitleLabel_ = makeLabel(16, 0.8);
    linkTitleLabel_->setNumberOfLines(1);
    linkTitleLabel_->setText(linkTitle_.value_or(""));
    addSubview(linkTitleLabel_);
    setNeedsLayout();
}

const platform::ViewPtr& VQUExpandingCardRow::linkSeparator() {
    if (!linkSeparator_) linkSeparator_ = std::make_shared<platform::View>(platform::Rect{});
    return linkSeparator_;
}

// Where the hidden view begins. It reads label frames, so the labels must be placed first. Without
// a subtitle label it is the plain row height; with subtitle text it is the label's bottom plus
// spacing, so a bottom of 50 and a spacing of 5 give 55. An empty subtitle falls back to the
// title's bottom, or to 44 when the title has none yet.
double VQUExpandingCardRow::visibleContentHeight() const {
    if (!subtitleLabel_) return heightForRow_;
    if (!subtitleLabel_->text().empty()) return subtitleLabel_->frame().maxY() + labelSpacing_;
    const double titleBottom = titleLabel_ ? titleLabel_->frame().maxY() : 0;
    return titleBottom != 0 ? titleBottom + labelSpacing_ : 44;
}

void VQUExpandingCardRow::layoutTitleLabel() {
    if (!titleLabel_) return;
    // Keeps the size already measured by placeMeasured and only centres it: a title 20 high in a
    // row of 60 starts at 20.
    const auto size = titleLabel_->frame().size;
    titleLabel_->setFrame({heightForRow_, heightForRow_ * 0.5 - size.height * 0.5, size.width, size.height});
}

void VQUExpandingCardRow::layoutLinkTitleLabel() {
    if (!linkTitleLabel_) return;
    const auto size = linkTitleLabel_->sizeThatFits({textWidth(), 1000});
    // Centred in the strip of heightForHiddenRow_ below the hidden view, so the hidden view's
    // frame must be set before this.
    linkTitleLabel_->setFrame(
        {imageMargin_ - 2, hiddenView()->frame().maxY() + (heightForHiddenRow_ - size.height) * 0.5, size.width, size.height});
}

// Makes a new button over the hidden view and the link strip. Its frame is taken from the current
// layout and cardWidth_, so it fits only if the row has been laid out before.
void VQUExpandingCardRow::addLinkButton() {
    if (linkButton_) linkButton_->removeFromSuperview();
    auto button = std::make_shared<ExpandingRowLinkButton>(
        platform::Rect{0, visibleContentHeight(), cardWidth_, hiddenView()->frame().height() + heightForHiddenRow_});
    // The row owns the button and the button owns this action; a strong reference would keep both
    // alive forever.
    std::weak_ptr<VQUExpandingCardRow> weak = std::static_pointer_cast<VQUExpandingCardRow>(shared_from_this());
    button->addTarget(
        this,
        [weak](platform::Control& sender) {
            auto self = weak.lock();
            auto* link = dynamic_cast<ExpandingRowLinkButton*>(&sender);
            if (self && link) self->linkTappedAtY(link->lastTouchY);
        },
        platform::ControlEventTouchUpInside);
    linkButton_ = button;
    addSubview(linkButton_);
}

void VQUExpandingCardRow::updateExpansionIndicator(bool expanded) {
    const char* name = expanded ? kExpandingRowArrowUp : kExpandingRowArrowDown;
    if (!expansionIndicator_ || indicatorImageName_ == name) return;
    indicatorImageName_ = name;
    expansionIndicator_->setImage(expandingRowArrow(name));
}

void VQUExpandingCardRow::linkTappedAtY(double y) {
    auto delegate = delegate_.lock();
    if (!delegate) return;
    // y counts from the button's top, which lies at visibleContentHeight(), so the hidden view's
    // bottom is shifted by the same amount. With visible content of 60 and a hidden view of 100,
    // the limit is 160 - 60 = 100: a tap at 120 reports true for the link line, one at 80 reports
    // false.
    delegate->expandingCardRowLinkTapped(y > hiddenView()->frame().maxY() - visibleContentHeight());
}

void VQUExpandingCardRow::link() {
    if (auto delegate = delegate_.lock()) delegate->expandingCardRowLinkTapped(true);
}

// Parts that were never made are skipped; a title without a subtitle label is centred.
void VQUExpandingCardRow::layoutSubviews() {
    VQUCardRow::layoutSubviews();
    // Set before anything below reads it; addLinkButton uses it too.
    cardWidth_ = frame().width();
    if (expansionIndicator_)
        expansionIndicator_->setFrame(
            {cardWidth_ - indicatorSize_ - indicatorMargin_, buttonSize_, indicatorSize_, indicatorSize_});
    if (titleLabel_) {
        placeMeasured(*titleLabel_, heightForRow_, imageMargin_);
        addSubview(titleLabel_);
    }
    if (subtitleLabel_) {
        // Needs the title's frame from the step above; without a title it starts at labelSpacing_.
        placeMeasured(*subtitleLabel_, heightForRow_, (titleLabel_ ? titleLabel_->frame().maxY() : 0) + labelSpacing_);
        addSubview(subtitleLabel_);
    } else {
        layoutTitleLabel();
    }
    // An unset or zero ratio becomes 1 and stays so, making the hidden view square. A ratio of 0.5
    // on a width of 320 gives a height of 160.
    if (!hiddenViewSizeRatio_ || *hiddenViewSizeRatio_ == 0) hiddenViewSizeRatio_ = 1;
    const auto& hidden = hiddenView();
    hidden->setFrame({0, visibleContentHeight(), cardWidth_, *hiddenViewSizeRatio_ * cardWidth_});
    addSubview(hidden);
    layoutLinkTitleLabel();
    const auto& separator = linkSeparator();
    separator->setFrame({8, hidden->frame().maxY(), platform::Screen::bounds().width() - 16, 1});
    separator->setBackgroundColor(platform::Color::colorWithWhite(0.25, 0.5));
    if (showsSeparator_)
        addSubview(separator);
    else
        separator->removeFromSuperview();
    if (expandButton_) {
        // Flush with the right edge, and added last so that it lies above the parts placed before
        // it.
        expandButton_->setFrame({cardWidth_ - 44, 30, 44, 44});
        addSubview(expandButton_);
    }
}
