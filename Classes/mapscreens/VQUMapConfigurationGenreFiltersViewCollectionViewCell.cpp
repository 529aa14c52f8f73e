/*
 * Draws a pill as a stretched image with a centred title over it, and sizes it from the title.
 * Both images are stored in the cell, and setHighlighted picks between them along with the text
 * colour. setSelected goes through setHighlighted, so a selected pill looks the same as a pressed
 * one.
 */
#include "Classes/mapscreens/VQUMapConfigurationGenreFiltersViewCollectionViewCell.h"

#include "Classes/ui/VQUIAppearanceFactory.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

#include <cmath>

namespace {

platform::FontPtr genrePillFont() { return platform::Font::systemFontOfSize(17); }

} // namespace

std::shared_ptr<VQUMapConfigurationGenreFiltersViewCollectionViewCell>
VQUMapConfigurationGenreFiltersViewCollectionViewCell::make(platform::Rect frame) {
    auto cell = std::make_shared<VQUMapConfigurationGenreFiltersViewCollectionViewCell>(frame);
    cell->contentView()->addSubview(cell->backgroundImageView_);
    cell->contentView()->addSubview(cell->genreLabel_);
    // Gives the label its first text colour, which the constructor leaves unset. The image stays
    // empty until setBackgroundImage is called.
    cell->setHighlighted(false);
    return cell;
}

VQUMapConfigurationGenreFiltersViewCollectionViewCell::VQUMapConfigurationGenreFiltersViewCollectionViewCell(platform::Rect frame)
    : platform::CollectionViewCell(frame) {
    setBackgroundColor(platform::Color::clearColor());
    const platform::Rect bounds{0, 0, frame.size.width, frame.size.height};
    // The image is inset by 2 on each side, so a cell 34 high shows a pill 30 high.
    backgroundImageView_ =
        std::make_shared<platform::ImageView>(platform::Rect{2, 2, bounds.size.width - 4, bounds.size.height - 4});
    backgroundImageView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    backgroundImageView_->setContentMode(platform::ContentMode::ScaleToFill);
    // The pill images stretch between their caps.
    backgroundImageView_->setCapInsets({12, 4, 12, 4});
    genreLabel_ = std::make_shared<platform::Label>(platform::Rect{5, 2, bounds.size.width - 10, bounds.size.height - 4});
    genreLabel_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    genreLabel_->setTextAlignment(platform::TextAlignment::Center);
    genreLabel_->setFont(genrePillFont());
    genreLabel_->setBackgroundColor(platform::Color::clearColor());
}

// Measures with the font the cell draws with, in a space so large that the title is not cut or
// wrapped. A title 60 wide gives a cell of 75 by 34; the label, inset by 5 on each side, then gets
// 65.
platform::Size VQUMapConfigurationGenreFiltersViewCollectionViewCell::sizeForGenreTitle(const std::string& title) {
    platform::Label measure;
    measure.setFont(genrePillFont());
    measure.setText(title);
    return {measure.sizeThatFits({1e6, 1e6}).width + kTitlePadding, kHeight};
}

void VQUMapConfigurationGenreFiltersViewCollectionViewCell::setGenreTitle(const std::string& title) {
    genreLabel_->setText(title);
    setAccessibilityLabel(title);
}

void VQUMapConfigurationGenreFiltersViewCollectionViewCell::setBackgroundImage(ImagePtr image) {
    backgroundImage_ = std::move(image);
    // Shown at once just when the cell is in the matching state; otherwise it is kept for the next
    // setHighlighted.
    if (!isHighlighted() && !isSelected()) backgroundImageView_->setImage(backgroundImage_);
}

void VQUMapConfigurationGenreFiltersViewCollectionViewCell::setHighlightedBackgroundImage(ImagePtr image) {
    highlightedBackgroundImage_ = std::move(image);
    if (isHighlighted() || isSelected()) backgroundImageView_->setImage(highlightedBackgroundImage_);
}

void VQUMapConfigurationGenreFiltersViewCollectionViewCell::setHighlighted(bool highlighted) {
    platform::CollectionViewCell::setHighlighted(highlighted);
    genreLabel_->setTextColor(highlighted ? platform::Color::blackColor() : VQUIAppearanceFactory::globalTintColor());
    backgroundImageView_->setImage(highlighted ? highlightedBackgroundImage_ : backgroundImage_);
}

void VQUMapConfigurationGenreFiltersViewCollectionViewCell::setSelected(bool selected) {
    platform::CollectionViewCell::setSelected(selected);
    // The base class keeps the selected flag but the look is drawn in setHighlighted, so
    // deselecting also clears the highlight.
    setHighlighted(selected);
}

unsigned long VQUMapConfigurationGenreFiltersViewCollectionViewCell::accessibilityTraits() const {
    // The traits are bits to be combined: a selected pill gives 1 | 8 = 9, an unselected one 1.
    return kAccessibilityTraitButton | (isSelected() ? kAccessibilityTraitSelected : 0);
}
