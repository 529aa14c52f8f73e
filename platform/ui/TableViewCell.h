#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {

class TableView;

enum class TableViewCellStyle { Default = 0, Value1 = 1, Value2 = 2, Subtitle = 3 };
enum class TableViewCellSelectionStyle { None = 0, Blue = 1, Gray = 2, Default = 3 };

// One row of a table: a content view that fills the cell, a background view behind it, a
// selected-background view shown while the cell is selected or highlighted, and the reuse
// identifier under which the table keeps it for reuse once it scrolls away.
class TableViewCell : public View {
public:
    TableViewCell(TableViewCellStyle style, std::string reuseIdentifier);
    std::string className() const override { return "UITableViewCell"; }

    TableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    const ViewPtr& contentView();
    // Made on first use, in the content view.
    const std::shared_ptr<Label>& textLabel();
    // Subtitle rows: the smaller grey text under the text. Made on first use.
    const std::shared_ptr<Label>& detailTextLabel();
    // The picture at the row's start, its image's size; the texts move past it. Made on first use.
    const std::shared_ptr<ImageView>& imageView();
    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle style) { selectionStyle_ = style; }

    const ViewPtr& backgroundView() const { return backgroundView_; }
    void setBackgroundView(ViewPtr view);
    const ViewPtr& selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(ViewPtr view);

    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool value) { setHighlighted(value, false); }
    virtual void setHighlighted(bool value, bool animated);
    bool isSelected() const { return selected_; }
    void setSelected(bool value) { setSelected(value, false); }
    virtual void setSelected(bool value, bool animated);

    // Called when the table hands the cell out again.
    virtual void prepareForReuse();

    void layoutSubviews() override;
    std::string dumpState() const override;
    // A tap on the row that nothing in it took selects it as a user's tap does; a drag to the
    // left on a row the table lets be edited shows its swipe actions instead.
    void touchesBegan(const std::vector<Touch>& touches) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    void touchesCancelled(const std::vector<Touch>& touches) override;

private:
    void showSelectedBackground();
    std::shared_ptr<TableView> owningTable() const;

    std::optional<Point> touchStart_; // in the window, while a touch that began on the row lasts

    TableViewCellStyle style_;
    std::string reuseIdentifier_;
    ViewPtr contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    ViewPtr backgroundView_;
    ViewPtr selectedBackgroundView_;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
    bool highlighted_ = false;
    bool selected_ = false;
};

using TableViewCellPtr = std::shared_ptr<TableViewCell>;

} // namespace platform
