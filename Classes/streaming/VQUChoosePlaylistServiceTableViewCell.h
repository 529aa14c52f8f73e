#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

#include <memory>

// A row of the playlist-service chooser: the service's logo and name, a line of text, a round
// mark whose selected state shows the chosen row, and a separator below.
class VQUChoosePlaylistServiceTableViewCell : public platform::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "AddToPlaylistServiceCellID";
    static constexpr double kRowHeight = 88;
    static constexpr double kPadNameFontSize = 30;

    VQUChoosePlaylistServiceTableViewCell();
    std::string className() const override { return "VQUChoosePlaylistServiceTableViewCell"; }

    const std::shared_ptr<platform::ImageView>& imgViewAddToPlaylistService() const { return logo_; }
    const std::shared_ptr<platform::Label>& lblAddToPlaylistServiceName() const { return name_; }
    const std::shared_ptr<platform::Label>& lblSubtitle() const { return subtitle_; }
    const std::shared_ptr<platform::Button>& btnSelect() const { return select_; }
    const std::shared_ptr<platform::View>& separator() const { return separator_; }

private:
    std::shared_ptr<platform::ImageView> logo_;
    std::shared_ptr<platform::Label> name_;
    std::shared_ptr<platform::Label> subtitle_;
    std::shared_ptr<platform::Button> select_;
    std::shared_ptr<platform::View> separator_;
};
