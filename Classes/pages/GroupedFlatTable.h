#pragma once

#include "platform/ui/TableView.h"

#include <optional>

// The older lists' table: flat sections that read as grouped, dark and clear. The info screens
// and lists drive it through the table operations. Main thread.
class GroupedFlatTable : public platform::TableView {
public:
    explicit GroupedFlatTable(platform::Rect frame = {}) : TableView(frame, platform::TableViewStyle::Plain) {
        setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    }
    std::string className() const override { return "GroupedFlatTable"; }

    int indicatorStyle() const { return indicatorStyle_; }
    void setIndicatorStyle(int style) { indicatorStyle_ = style; }
    // The visible cell at the index path, none when it is not shown.
    platform::TableViewCellPtr gftCellForRowAtIndexPath(const platform::IndexPath& indexPath) const {
        return cellForRowAtIndexPath(indexPath);
    }
    // A list cell was pressed: the row becomes the selection (the delegate is not asked again).
    void pressedCell(const platform::IndexPath& indexPath) {
        selectRowAtIndexPath(indexPath, false, platform::TableViewScrollPosition::None);
    }

private:
    int indicatorStyle_ = 0;
};
