/*
 * Builds the chooser row once, on fixed frames for a 270 by 88 point row. The cell holds only
 * views, neither the service it shows nor whether that service is chosen, so whoever reuses one
 * must set both again.
 */
#include "Classes/streaming/VQUChoosePlaylistServiceTableViewCell.h"

#include "Classes/streaming/VQUChoiceMarkButton.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "library/VQFoundation/UIDevice+VQF.h"

using namespace platform;

VQUChoosePlaylistServiceTableViewCell::VQUChoosePlaylistServiceTableViewCell()
    : TableViewCell(TableViewCellStyle::Default, kReuseIdentifier) {
    setFrame({0, 0, 270, kRowHeight});
    // With no highlight from the table, the round mark is what shows the chosen row.
    setSelectionStyle(TableViewCellSelectionStyle::None);
    const auto& content = contentView();
    logo_ = std::make_shared<ImageView>(Rect(20, 24, 40, 40));
    name_ = std::make_shared<Label>(Rect(72, 22, 150, 24));
    name_->setFont(deviceType_vqf() != 0 ? Font::systemFontOfSize(kPadNameFontSize) : Font::boldSystemFontOfSize(17));
    subtitle_ = std::make_shared<Label>(Rect(72, 46, 150, 20));
    subtitle_->setFont(Font::systemFontOfSize(12));
    subtitle_->setTextColor(VQUIAppearanceFactory::cardSystemColorCardSubtitle());
    name_->setTextColor(VQUIAppearanceFactory::cardSystemColorCardTitle());
    select_ = VQUChoiceMarkButton::make(Rect(230, 32, 24, 24));
    separator_ = std::make_shared<View>(Rect(0, kRowHeight - 1, 270, 1));
    separator_->setBackgroundColor(VQUIAppearanceFactory::cardSystemColorDefaultRowSeparator());
    // Keeps the line one point high at the cell's bottom edge and as wide as the cell when the row
    // grows past 88 points.
    separator_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleTopMargin);
    for (ViewPtr view : {ViewPtr(logo_), ViewPtr(name_), ViewPtr(subtitle_), ViewPtr(select_), ViewPtr(separator_)})
        content->addSubview(view);
}
