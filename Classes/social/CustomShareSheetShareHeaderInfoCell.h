/*
 * Declares the table cell that heads the share sheet. Filling and layout are independent: fill
 * touches texts and picture, layoutSubviews only frames, so neither has to run before the other.
 */
#pragma once

#include "platform/ui/TableViewCell.h"

#include <optional>
#include <string>

namespace platform {
class ImageView;
class Label;
} // namespace platform
class PeravoItem;
// A forward declaration is enough because fill takes the optional by reference; code that builds
// one needs the full type.
struct VQShareObject;

// The share sheet's item header: picture, title and subtitle, centred.
class CustomShareSheetShareHeaderInfoCell : public platform::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "headerInfoCellIdentifier";
    static constexpr double kImageSide = 79;

    CustomShareSheetShareHeaderInfoCell();
    std::string className() const override { return "CustomShareSheetShareHeaderInfoCell"; }
    void fill(const std::shared_ptr<PeravoItem>& item, const std::optional<VQShareObject>& shareObject,
              const std::optional<std::string>& chartGenreTitle);
    void layoutSubviews() override;

    std::shared_ptr<platform::ImageView> itemImageView;
    std::shared_ptr<platform::Label> titleLabel;
    std::shared_ptr<platform::Label> subtitleLabel;
};
