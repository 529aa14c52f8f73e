#pragma once

#include "platform/ui/TableViewCell.h"

namespace platform {
class ImageView;
class Label;
} // namespace platform
class ShareItem;

// One channel row of the share sheet: its icon and title on the sheet's dark ground.
class CustomShareSheetTableViewCell : public platform::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "customShareSheetCell";

    CustomShareSheetTableViewCell();
    std::string className() const override { return "CustomShareSheetTableViewCell"; }
    void fill(const ShareItem& item);
    void layoutSubviews() override;

    std::shared_ptr<platform::ImageView> appIconImageView;
    std::shared_ptr<platform::Label> appTitleLabel;
};
