/*
 * Provides the common tile of the side-scrolling strips: a picture with three labels stacked below
 * it. The views are created together on first need, by an accessor, a layout pass or a selection
 * change, and belong to the cell's content view. Derived tiles run this layout first and then move
 * or hide the same views through the accessors, so their own frames win.
 */
#include "Classes/cardkinds/sidescrolling/VQUGenericSideScrollingCollectionViewCell.h"

#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/VQUIAppearanceFactory.h"

namespace {
// A null font or colour leaves the label's default. The 5-point frame is a placeholder until
// layoutSubviews sets the real one.
std::shared_ptr<platform::Label> genericTileLabel(const platform::FontPtr& font, const platform::ColorPtr& color) {
    auto label = std::make_shared<platform::Label>(platform::Rect{0, 0, 5, 5});
    if (font) label->setFont(font);
    if (color) label->setTextColor(color);
    label->setLineBreakMode(platform::LineBreakMode::ByTruncatingTail);
    label->setBackgroundColor(platform::Color::clearColor());
    return label;
}
} // namespace

VQUGenericSideScrollingCollectionViewCell::VQUGenericSideScrollingCollectionViewCell(platform::Rect frame)
    : VQUInnerCardCollectionViewCell(frame) {}

// The picture stands as the marker for all four views, so they must be created together here.
void VQUGenericSideScrollingCollectionViewCell::buildLabelsIfNeeded() {
    if (itemImageView_) return;
    itemImageView_ = std::make_shared<VQUTransitionImageView>(platform::Rect{0, 0, 5, 5});
    itemImageView_->setResizeAndAlignImage(true);
    // Lets touches reach controls placed inside the picture, such as the play button of the large
    // link tile.
    itemImageView_->setUserInteractionEnabled(true);
    titleLabel_ = genericTileLabel(VQUIAppearanceFactory::cardSystemFontListRowSmallTitle(),
                                   VQUIAppearanceFactory::cardSystemColorListRowSmallTitle());
    titleLabel_->setNumberOfLines(2);
    subtitleLabel_ = genericTileLabel(VQUIAppearanceFactory::cardSystemFontSideScrollingCellSubtitle(),
                                      VQUIAppearanceFactory::cardSystemColorListRowDate());
    tagLabel_ = genericTileLabel(nullptr, nullptr);
    // The list type is spelled out because the picture and the labels have different pointer
    // types, from which no common type would be deduced.
    for (const auto& view : std::initializer_list<platform::ViewPtr>{itemImageView_, titleLabel_, subtitleLabel_, tagLabel_})
        cellContentView()->addSubview(view);
}

const std::shared_ptr<VQUTransitionImageView>& VQUGenericSideScrollingCollectionViewCell::itemImageView() {
    buildLabelsIfNeeded();
    return itemImageView_;
}

const std::shared_ptr<platform::Label>& VQUGenericSideScrollingCollectionViewCell::titleLabel() {
    buildLabelsIfNeeded();
    return titleLabel_;
}

const std::shared_ptr<platform::Label>& VQUGenericSideScrollingCollectionViewCell::subtitleLabel() {
    buildLabelsIfNeeded();
    return subtitleLabel_;
}

const std::shared_ptr<platform::Label>& VQUGenericSideScrollingCollectionViewCell::tagLabel() {
    buildLabelsIfNeeded();
    return tagLabel_;
}

// The picture 122 square at the content's top left; each label 6 points in from both sides,
// the title 128 from the top, the others 3 under the one above, each as tall as its text.
void VQUGenericSideScrollingCollectionViewCell::layoutSubviews() {
    VQUInnerCardCollectionViewCell::layoutSubviews();
    buildLabelsIfNeeded();
    itemImageView_->setFrame({0, 0, kImageSide, kImageSide});
    const double width = std::max(0.0, cellContentView()->bounds().width() - 12);
    double top = 128;
    // With a title 34 high and a subtitle 15 high, the tops are 128, 165 and 183. An empty
    // subtitle has no height but keeps its gap, which puts the tag at 168.
    for (const auto& label : {titleLabel_, subtitleLabel_, tagLabel_}) {
        const double height = label->text().empty() ? 0 : label->sizeThatFits({width, 1e6}).height;
        label->setFrame({6, top, width, height});
        top += height + 3;
    }
}

void VQUGenericSideScrollingCollectionViewCell::setSelected(bool value) {
    VQUInnerCardCollectionViewCell::setSelected(value);
    // Goes through the accessor because a selection may arrive before the first layout, when the
    // picture does not exist yet. Highlighting writes the same alpha, so the later call of the two
    // decides.
    itemImageView()->setAlpha(value ? 0.4 : 1.0);
}

void VQUGenericSideScrollingCollectionViewCell::setHighlighted(bool value) {
    VQUInnerCardCollectionViewCell::setHighlighted(value);
    itemImageView()->setAlpha(value ? 0.4 : 1.0);
}
