/*
 * Builds one channel row, an icon followed by a title, and lays both out around the row's vertical
 * middle. Subviews are created once in the constructor; fill only replaces their contents, so a
 * reused cell takes on its new channel completely.
 */
#include "Classes/social/CustomShareSheetTableViewCell.h"

#include "Classes/social/ShareItem.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUIAppearanceFontColorClass.h"
#include "platform/ui/Color.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

CustomShareSheetTableViewCell::CustomShareSheetTableViewCell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, kReuseIdentifier) {
    auto colors = VQUIAppearanceFactory::sharedCaches().colors;
    setBackgroundColor(colors->colorWithRGBAHex("222222"));
    auto selected = std::make_shared<platform::View>();
    selected->setBackgroundColor(platform::Color::colorWithWhite(89.0 / 255.0, 1));
    setSelectedBackgroundView(selected);
    appIconImageView = std::make_shared<platform::ImageView>();
    appIconImageView->setContentMode(platform::ContentMode::ScaleAspectFit);
    contentView()->addSubview(appIconImageView);
    appTitleLabel = std::make_shared<platform::Label>();
    appTitleLabel->setTextColor(colors->colorWithRGBAHex("F2F2F2"));
    appTitleLabel->setFont(VQUIAppearanceFontColorClass::font(0, 0));
    contentView()->addSubview(appTitleLabel);
}

void CustomShareSheetTableViewCell::fill(const ShareItem& item) {
    appTitleLabel->setText(item.titleText);
    appIconImageView->setImage(item.image);
}

void CustomShareSheetTableViewCell::layoutSubviews() {
    platform::TableViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    const double middle = bounds.size.height / 2;
    appIconImageView->setFrame({{12, middle - 12}, {24, 24}});
    const double left = 12 + 24 + 6;
    const double height = appTitleLabel->sizeThatFits({bounds.size.width, bounds.size.height}).height;
    // In a cell 320 wide and 50 high, the icon spans y 13 to 37 and the title starts at x = 42
    // with width 320 - 42 - 12 = 266. A title 20 high gets y = 25 - 10 = 15. The lower bound of 0
    // keeps the width from turning negative in a very narrow cell.
    appTitleLabel->setFrame({{left, middle - height / 2}, {std::max(0.0, bounds.size.width - left - 12), height}});
}
