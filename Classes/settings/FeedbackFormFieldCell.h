#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

// A contact form row: hosts one form view across the content view's height, inset on the left
// and right by the cell's separator inset, so the separator inset is the view's margin.
class FeedbackFormFieldCell : public platform::TableViewCell {
public:
    FeedbackFormFieldCell(platform::TableViewCellStyle style, std::string reuseIdentifier)
        : platform::TableViewCell(style, std::move(reuseIdentifier)) {}
    std::string className() const override { return "FeedbackFormFieldCell"; }

    const platform::ViewPtr& formFieldView() const { return formFieldView_; }
    // Releases the view hosted before (it leaves its superview) and hosts the new one, if any.
    void setFormFieldView(platform::ViewPtr view);

    platform::EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(platform::EdgeInsets insets);

    void layoutSubviews() override;

private:
    void updateInsetConstraints();

    platform::ViewPtr formFieldView_;
    platform::EdgeInsets separatorInset_{0, 15, 0, 0};
};
