#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>

// A row of the full-song chooser: the service's icon, name and line of text, and a round mark
// on the right that shows the chosen row.
class VQUSelectFullSongPlaybackPlayerTableViewCell : public platform::TableViewCell {
public:
    static constexpr double kRowHeight = 81;

    explicit VQUSelectFullSongPlaybackPlayerTableViewCell(std::string reuseIdentifier);
    std::string className() const override { return "VQUSelectFullSongPlaybackPlayerTableViewCell"; }

    const std::shared_ptr<platform::ImageView>& playerImageView() const { return icon_; }
    const std::shared_ptr<platform::Label>& lblPlayerTitle() const { return title_; }
    const std::shared_ptr<platform::Label>& lblPlayerSubtitle() const { return subtitle_; }
    // Selected: the row is the chosen one; hidden: the row cannot be chosen.
    const std::shared_ptr<platform::Button>& btnPlayerSelected() const { return selection_; }

private:
    std::shared_ptr<platform::ImageView> icon_;
    std::shared_ptr<platform::Label> title_;
    std::shared_ptr<platform::Label> subtitle_;
    std::shared_ptr<platform::Button> selection_;
};
