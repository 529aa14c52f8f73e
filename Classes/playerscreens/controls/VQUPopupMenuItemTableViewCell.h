#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>

// One row of the popup menu: an optional image at the left, the entry's text after it, and a
// one-point separator line under the row.
class VQUPopupMenuItemTableViewCell : public platform::TableViewCell {
public:
    VQUPopupMenuItemTableViewCell(platform::TableViewCellStyle style, std::string reuseIdentifier);
    std::string className() const override { return "VQUPopupMenuItemTableViewCell"; }

    const platform::ViewPtr& leftAccessoryView() const { return leftAccessoryView_; }
    // Replaces the previous view in the content view.
    void setLeftAccessoryView(platform::ViewPtr view);
    const std::shared_ptr<platform::Label>& lblMenuItemName() const { return lblMenuItemName_; }
    // The separator line, drawn as a plain view in the content view.
    const platform::ViewPtr& separatorLayer() const { return separatorLayer_; }
    bool showSeparator() const { return showSeparator_; }
    void setShowSeparator(bool show) { showSeparator_ = show; }

    void layoutSubviews() override;

private:
    platform::ViewPtr leftAccessoryView_;
    std::shared_ptr<platform::Label> lblMenuItemName_;
    platform::ViewPtr separatorLayer_;
    bool showSeparator_ = true;
};
