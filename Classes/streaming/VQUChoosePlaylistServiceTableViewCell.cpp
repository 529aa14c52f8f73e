#include "Classes/streaming/VQUChoosePlaylistServiceTableViewCell.h"

#include "library/VQFoundation/UIDevice+VQF.h"
#include "platform/ui/Image.h"

using namespace platform;

VQUChoosePlaylistServiceTableViewCell::VQUChoosePlaylistServiceTableViewCell()
    : TableViewCell(TableViewCellStyle::Default, kReuseIdentifier) {
    setFrame({0, 0, 270, kRowHeight});
    setSelectionStyle(TableViewCellSelectionStyle::None);
    const auto& content = contentView();
    logo_ = std::make_shared<ImageView>(Rect(20, 24, 40, 40));
    name_ = std::make_shared<Label>(Rect(72, 22, 150, 24));
    name_->setFont(deviceType_vqf() != 0 ? Font::systemFontOfSize(kPadNameFontSize) : Font::boldSystemFontOfSize(17));
    subtitle_ = std::make_shared<Label>(Rect(72, 46, 150, 20));
    subtitle_->setFont(Font::systemFontOfSize(12));
    subtitle_->setTextColor(Color::grayColor());
    select_ = std::make_shared<Button>(Rect(230, 32, 24, 24));
    select_->setImage(Image::imageNamed("ic_btn_connect_uncheck_small"), ControlStateNormal);
    select_->setImage(Image::imageNamed("ic_btn_connect_check_small"), ControlStateSelected);
    // Without the mark's pictures the mark is drawn as text.
    select_->setTitle("\u25CB", ControlStateNormal);
    select_->setTitle("\u25CF", ControlStateSelected);
    select_->setTitleColor(Color::colorWithRed(0.0, 0.47, 1.0, 1.0), ControlStateNormal);
    select_->setUserInteractionEnabled(false);
    separator_ = std::make_shared<View>(Rect(0, kRowHeight - 1, 270, 1));
    separator_->setBackgroundColor(Color::colorWithRed(0.85, 0.85, 0.85, 1.0));
    separator_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleTopMargin);
    for (ViewPtr view : {ViewPtr(logo_), ViewPtr(name_), ViewPtr(subtitle_), ViewPtr(select_), ViewPtr(separator_)})
        content->addSubview(view);
}
