/*
 * Lays out one artist row by hand from stored properties. The setters ignore an unchanged value;
 * otherwise they store it, pass text on to its label and ask for layout. layoutSubviews places the
 * picture first, because the text column starts from its right edge, and applies a pending corner
 * mask last. Selection and highlighting need no layout and only dim the picture. setUp has to run
 * before the text setters, which use the labels without a null check.
 */
#include "Classes/cardkinds/item/VQUSingleArtistCardRow.h"

#include "Classes/cards/VQUCardRow+ImageDimming.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUIAppearanceFontColorClass.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <cmath>

namespace {
// Serves as the picture's left inset, the circle's top inset, the gap between picture and text,
// the right margin and the target for the name's cap tops, so a change moves all of these.
constexpr double kMargin = 12;
constexpr double kDescriptionGap = 6;
constexpr double kFeedDescriptionHeight = 60;
constexpr double kCornerRadius = 2;
} // namespace

void VQUSingleArtistCardRow::setUp() {
    VQUCardRow::setUp();
    artistImageView_ = std::make_shared<VQUTransitionImageView>();
    artistImageView_->setResizeAndAlignImage(true);
    artistImageView_->setImageContentMode(platform::ContentMode::ScaleToFill);
    artistImageView_->setBackgroundColor(platform::Color::greenColor());
    addSubview(artistImageView_);

    artistLabel_ = std::make_shared<platform::Label>();
    artistLabel_->setTextColor(VQUIAppearanceFactory::cardSystemColorCardTitle());
    artistLabel_->setFont(VQUIAppearanceFontColorClass::font(0, 1));
    artistLabel_->setBackgroundColor(platform::Color::clearColor());
    addSubview(artistLabel_);

    descriptionLabel_ = std::make_shared<platform::Label>();
    descriptionLabel_->setLineBreakMode(platform::LineBreakMode::ByTruncatingTail);
    descriptionLabel_->setTextColor(VQUIAppearanceFactory::cardSystemColorSocialCardContent());
    descriptionLabel_->setFont(VQUIAppearanceFontColorClass::font(0, 0));
    descriptionLabel_->setNumberOfLines(2);
    descriptionLabel_->setBackgroundColor(platform::Color::clearColor());
    addSubview(descriptionLabel_);
}

// The comparison keeps a repeated preparation with the same name from causing another layout. The
// stored name starts empty, so setting an empty name on a new row does nothing.
void VQUSingleArtistCardRow::setArtistName(const std::string& name) {
    if (name == artistName_) return;
    artistName_ = name;
    artistLabel_->setText(name);
    setNeedsLayout();
}

void VQUSingleArtistCardRow::setDescriptionText(const std::string& text) {
    if (text == descriptionText_) return;
    descriptionText_ = text;
    descriptionLabel_->setText(text);
    setNeedsLayout();
}

// Only LayoutStyleFeed is tested for in layout; any other value is laid out as track style.
void VQUSingleArtistCardRow::setLayoutStyle(unsigned long style) {
    if (style == layoutStyle_) return;
    layoutStyle_ = style;
    setNeedsLayout();
}

void VQUSingleArtistCardRow::setArtistImageViewShape(unsigned long shape) {
    if (shape == artistImageViewShape_) return;
    artistImageViewShape_ = shape;
    setNeedsLayout();
}

// The old mask goes at once, while the new one waits for layoutSubviews, where the picture has its
// new frame. A mask put directly on the image view, as VQUSingleArtistCardController does, is not
// recorded here and is removed when this value changes.
void VQUSingleArtistCardRow::setMaskRoundedCorners(unsigned corners) {
    if (corners == maskRoundedCorners_) return;
    maskRoundedCorners_ = corners;
    cornerMaskDue_ = true;
    artistImageView_->removeRoundedCornerMask();
    setNeedsLayout();
}

// One pass per axis, the row's fixed rules: the picture, then the texts to its right.
void VQUSingleArtistCardRow::layoutSubviews() {
    const platform::Rect row = bounds();
    if (artistImageViewShape_ == ImageShapeSquare)
        artistImageView_->setFrame({kMargin, 0, kImageViewWidth, row.height()});
    else if (artistImageViewShape_ == ImageShapeCircle)
        artistImageView_->setFrame({kMargin, kMargin, kCircularImageViewWidth, kCircularImageViewWidth});
    // Reading the frame back lets the text follow whichever shape was applied. In a 320-point row
    // the circle gives textX 12 + 68 + 12 = 92 and a text width of 320 - 12 - 92 = 216; the square
    // gives 124 and 184.
    const platform::Rect image = artistImageView_->frame();
    const double textX = image.x() + image.width() + kMargin;
    const double textWidth = std::max(0.0, row.width() - kMargin - textX);

    descriptionLabel_->setPreferredMaxLayoutWidth(descriptionLabel_->frame().width());
    descriptionLabel_->setNumberOfLines(4);
    VQUCardRow::layoutSubviews();

    // The cap tops of the name sit 12 points below the row's top.
    const auto& font = artistLabel_->font();
    // The capitals start below the label's top by ascender minus cap height, so the label is
    // raised by that distance, rounded down. With an ascender of 16.2 and a cap height of 12.1 the
    // offset is 4 and the label starts at 8; without a font it starts at 12.
    const double paddingFromTop = kMargin - (font ? std::floor(font->ascender() - font->capHeight()) : 0);
    const double nameHeight = artistLabel_->sizeThatFits({textWidth, 0}).height;
    artistLabel_->setFrame({textX, paddingFromTop, textWidth, nameHeight});
    if (layoutStyle_ == LayoutStyleFeed) {
        // Feed style takes no account of the name's height: the description has a fixed top and a
        // fixed height.
        descriptionLabel_->setFrame({textX, kDescriptionGap, textWidth, kFeedDescriptionHeight});
    } else {
        const double top = paddingFromTop + nameHeight + kDescriptionGap;
        const double fitting = descriptionLabel_->sizeThatFits({textWidth, 0}).height;
        // The description gets its fitting height or the space left, whichever is smaller. With a
        // row of 112 and a top of 34, a fitting height of 90 is cut to 78; a top below the row's
        // end gives 0 and not a negative height.
        descriptionLabel_->setFrame({textX, top, textWidth, std::min(fitting, std::max(0.0, row.height() - top))});
    }
    // Done once per change, after the picture's frame is set.
    if (cornerMaskDue_) {
        artistImageView_->maskRoundCorners(maskRoundedCorners_, kCornerRadius);
        cornerMaskDue_ = false;
    }
}

// The base call comes first because updateImageAlpha reads the selected and highlighted states
// back from the row.
void VQUSingleArtistCardRow::setRowSelected(bool selected, bool animated) {
    VQUCardRow::setRowSelected(selected, animated);
    updateImageAlpha(animated);
}

void VQUSingleArtistCardRow::setRowHighlighted(bool highlighted, bool animated) {
    VQUCardRow::setRowHighlighted(highlighted, animated);
    updateImageAlpha(animated);
}

// Either state is enough to dim, so ending the highlight on a selected row leaves the picture
// dimmed.
void VQUSingleArtistCardRow::updateImageAlpha(bool animated) {
    vqu_dimRowImage(artistImageView_, isRowSelected() || isRowHighlighted(), animated);
}
