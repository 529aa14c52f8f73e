#pragma once

#include "Classes/net/VQUTransitionImageView.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

// The artwork below a lyrics view's lines: a square of side imageWidth centred in the row.
class VQUArtworkTableViewCell : public platform::TableViewCell {
public:
    explicit VQUArtworkTableViewCell(std::string reuseIdentifier);
    std::string className() const override { return "VQUArtworkTableViewCell"; }

    const std::shared_ptr<VQUTransitionImageView>& artworkImageView() const { return artworkImageView_; }
    long imageWidth() const { return imageWidth_; }
    void setImageWidth(long width) {
        imageWidth_ = width;
        setNeedsLayout();
    }
    void layoutSubviews() override;

private:
    std::shared_ptr<VQUTransitionImageView> artworkImageView_;
    long imageWidth_ = 1;
};
