#pragma once

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <memory>
#include <string>

// One genre pill: its title on a background image that changes while it is highlighted or
// selected. Main thread.
class VQUMapConfigurationGenreFiltersViewCollectionViewCell : public platform::CollectionViewCell {
public:
    using ImagePtr = std::shared_ptr<const platform::Image>;
    static constexpr const char* kReuseIdentifier = "GenreFilterCell";
    static constexpr double kHeight = 34;
    static constexpr double kTitlePadding = 15;
    // Accessibility traits: a button, selected while it is.
    static constexpr unsigned long kAccessibilityTraitButton = 1u << 0;
    static constexpr unsigned long kAccessibilityTraitSelected = 1u << 3;

    static std::shared_ptr<VQUMapConfigurationGenreFiltersViewCollectionViewCell> make(platform::Rect frame);
    explicit VQUMapConfigurationGenreFiltersViewCollectionViewCell(platform::Rect frame);
    std::string className() const override { return "VQUMapConfigurationGenreFiltersViewCollectionViewCell"; }

    // The title's width in the pill font plus the padding, 34 high.
    static platform::Size sizeForGenreTitle(const std::string& title);

    const std::shared_ptr<platform::Label>& genreLabel() const { return genreLabel_; }
    // The label's text, which is also what the screen reader says.
    void setGenreTitle(const std::string& title);
    const std::shared_ptr<platform::ImageView>& backgroundImageView() const { return backgroundImageView_; }
    const ImagePtr& backgroundImage() const { return backgroundImage_; }
    const ImagePtr& highlightedBackgroundImage() const { return highlightedBackgroundImage_; }
    void setBackgroundImage(ImagePtr image);
    void setHighlightedBackgroundImage(ImagePtr image);

    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;

    bool isAccessibilityElement() const { return true; }
    unsigned long accessibilityTraits() const;

private:
    std::shared_ptr<platform::Label> genreLabel_;
    std::shared_ptr<platform::ImageView> backgroundImageView_;
    ImagePtr backgroundImage_;
    ImagePtr highlightedBackgroundImage_;
};
