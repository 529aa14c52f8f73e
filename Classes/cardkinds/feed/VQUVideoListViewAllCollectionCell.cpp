/*
 * Draws the strip's closing tile: a centred picture, a thin rule and a caption below it. The label
 * starts out clear and takes on the content view's background whenever the selected or highlighted
 * state is set.
 */
#include "Classes/cardkinds/feed/VQUVideoListViewAllCollectionCell.h"

#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUIAppearanceFontColorClass.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ShapeLayer.h"

std::shared_ptr<VQUVideoListViewAllCollectionCell> VQUVideoListViewAllCollectionCell::create(platform::Rect frame) {
    auto cell = std::make_shared<VQUVideoListViewAllCollectionCell>(frame);
    cell->setUp();
    return cell;
}

void VQUVideoListViewAllCollectionCell::setUp() {
    const auto& content = cellContentView();
    const double width = content->bounds().width();
    const double height = content->bounds().height();
    auto image = std::make_shared<platform::ImageView>(platform::Rect{0, 0, width, height - kLabelHeight});
    image->setImage(platform::Image::imageNamed("button-tile-all"));
    image->setContentMode(platform::ContentMode::Center);
    content->addSubview(image);

    rule_ = std::make_shared<platform::ShapeLayer>();
    // Leaves 6 points free on each side: a width of 173 gives a rule 161 long.
    rule_->setBounds({0, 0, width - 12, 1});
    // A layer's position is its centre by default, so the rule straddles the line between picture
    // and label.
    rule_->setPosition({width / 2, height - kLabelHeight});
    // A shape layer fills its path, not its bounds, so the rectangle has to be given as a path
    // too.
    rule_->setPath(platform::BezierPath::pathWithRect(rule_->bounds()));
    rule_->setFillColor(VQUIAppearanceFactory::cardSystemColorDefaultRowSeparator());
    content->addSublayer(rule_);

    label_ = std::make_shared<platform::Label>(platform::Rect{0, height - kLabelHeight, width, kLabelHeight});
    label_->setText(VQULocalizedString::cardItemsViewAll());
    label_->setTextAlignment(platform::TextAlignment::Center);
    label_->setFont(VQUIAppearanceFontColorClass::font(0, 7));
    label_->setTextColor(VQUIAppearanceFactory::cardSystemColorListRowSmallTitle());
    label_->setBackgroundColor(platform::Color::clearColor());
    content->addSubview(label_);
}

void VQUVideoListViewAllCollectionCell::matchLabelBackground() {
    // The label does not exist until setup has run, and a state change before that is skipped.
    if (label_) label_->setBackgroundColor(cellContentView()->backgroundColor());
}

void VQUVideoListViewAllCollectionCell::setSelected(bool value) {
    // The base goes first, so the label copies the background as it stands after the base has
    // handled the new state.
    VQUInnerCardCollectionViewCell::setSelected(value);
    matchLabelBackground();
}

void VQUVideoListViewAllCollectionCell::setHighlighted(bool value) {
    VQUInnerCardCollectionViewCell::setHighlighted(value);
    matchLabelBackground();
}
