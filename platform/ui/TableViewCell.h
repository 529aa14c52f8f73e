#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace platform {

enum class TableViewCellStyle { Default = 0, Value1 = 1, Value2 = 2, Subtitle = 3 };
enum class TableViewCellSelectionStyle { None = 0, Blue = 1, Gray = 2, Default = 3 };

// One row of a table: a content view that fills the cell, and the reuse identifier under which
// the table keeps it for reuse once it scrolls away.
class TableViewCell : public View {
public:
    TableViewCell(TableViewCellStyle style, std::string reuseIdentifier);
    std::string className() const override { return "UITableViewCell"; }

    TableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    const ViewPtr& contentView();
    // Made on first use, in the content view.
    const std::shared_ptr<Label>& textLabel();
    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle style) { selectionStyle_ = style; }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool value) { highlighted_ = value; }

    // Called when the table hands the cell out again.
    virtual void prepareForReuse() { highlighted_ = false; }

    void layoutSubviews() override;
    std::string dumpState() const override;

private:
    TableViewCellStyle style_;
    std::string reuseIdentifier_;
    ViewPtr contentView_;
    std::shared_ptr<Label> textLabel_;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
    bool highlighted_ = false;
};

using TableViewCellPtr = std::shared_ptr<TableViewCell>;

} // namespace platform
