#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <vector>

// One row of the task progress alert and the toast's body: icons on the left (20 x 20, from x = 10
// in steps of 30), a multi-line text, and a status view (20 x 20, 30 points from the right edge).
// The views sit on the row itself; the text starts 10 points after the last of them in the
// row's left half.
class VQUTaskProgressTableCell : public platform::TableViewCell {
public:
    static std::shared_ptr<VQUTaskProgressTableCell> initWithStyle(platform::TableViewCellStyle style,
                                                                   const std::string& reuseIdentifier);
    VQUTaskProgressTableCell(platform::TableViewCellStyle style, std::string reuseIdentifier);
    std::string className() const override { return "VQUTaskProgressTableCell"; }

    // Replaces the icons; nothing or an empty list removes them.
    void setProgressImages(const std::vector<std::shared_ptr<const platform::Image>>& images);
    const std::vector<std::shared_ptr<platform::ImageView>>& progressImageViews() const { return imageViews_; }
    const std::shared_ptr<platform::Label>& progressTextLabel();
    // Replaces the status view at the row's end.
    void setProgressStatusView(const platform::ViewPtr& view);
    const platform::ViewPtr& progressStatusView() const { return statusView_; }

    void layoutSubviews() override;
    // 10 past the rightmost edge, left of the content's middle, among the text's sibling views;
    // 10 when none is.
    double xLabelOffset();

private:
    std::vector<std::shared_ptr<platform::ImageView>> imageViews_;
    std::shared_ptr<platform::Label> textLabel_;
    platform::ViewPtr statusView_;
};
