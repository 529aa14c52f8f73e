/*
 * Builds the row's subviews once, at fixed positions inside a 288-point width; the texts, the icon
 * and the state of the mark are left for the table's data source to fill in.
 */
#include "Classes/streaming/VQUSelectFullSongPlaybackPlayerTableViewCell.h"

#include "Classes/streaming/VQUChoiceMarkButton.h"
#include "Classes/ui/VQUIAppearanceFactory.h"

using namespace platform;

VQUSelectFullSongPlaybackPlayerTableViewCell::VQUSelectFullSongPlaybackPlayerTableViewCell(std::string reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    setFrame({0, 0, 288, kRowHeight});
    setSelectionStyle(TableViewCellSelectionStyle::None);
    // The chooser's own background shows through.
    setBackgroundColor(Color::clearColor());
    const auto& content = contentView();
    // Icon and mark share a vertical centre: 20 + 40 / 2 and 28 + 24 / 2 both give 40.
    icon_ = std::make_shared<ImageView>(Rect(20, 20, 40, 40));
    title_ = std::make_shared<Label>(Rect(72, 18, 160, 22));
    title_->setFont(Font::boldSystemFontOfSize(16));
    // Ends at x = 236, 8 points before the mark at 244, so two full lines of text stay clear of
    // it.
    subtitle_ = std::make_shared<Label>(Rect(72, 40, 164, 30));
    subtitle_->setFont(Font::systemFontOfSize(11));
    subtitle_->setTextColor(VQUIAppearanceFactory::cardSystemColorCardSubtitle());
    title_->setTextColor(VQUIAppearanceFactory::cardSystemColorCardTitle());
    subtitle_->setNumberOfLines(2);
    selection_ = VQUChoiceMarkButton::make(Rect(244, 28, 24, 24));
    for (ViewPtr view : {ViewPtr(icon_), ViewPtr(title_), ViewPtr(subtitle_), ViewPtr(selection_)}) content->addSubview(view);
}
