#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include <cstddef>
#include <memory>
#include <string>

class VQUMapKindChooserListView;

class VQUMapKindChooserListViewDelegate {
public:
    virtual ~VQUMapKindChooserListViewDelegate() = default;
    virtual std::size_t mapKindChooserNumberOfListItems(VQUMapKindChooserListView& list) = 0;
    virtual std::string mapKindChooserTitleForIndex(VQUMapKindChooserListView& list, std::size_t index) = 0;
    virtual void mapKindChooserDidSelectItemAtIndex(VQUMapKindChooserListView&, std::size_t) {}
};

// The list of map kinds shown in a sheet under the map screen's title: the current kind tinted
// with a dot, a tap reports the row. Main thread.
class VQUMapKindChooserListView : public platform::View,
                                  public platform::TableViewDataSource,
                                  public platform::TableViewDelegate {
public:
    static constexpr double kRequiredHeight = 96;
    static constexpr double kRowHeight = 48;
    static constexpr double kLastRowHeight = 50;
    static constexpr const char* kCellIdentifier = "MapKindCell";

    // The table's data source and delegate are the list, and it joins the list once shared.
    static std::shared_ptr<VQUMapKindChooserListView> make(platform::Rect frame);
    explicit VQUMapKindChooserListView(platform::Rect frame);
    std::string className() const override { return "VQUMapKindChooserListView"; }
    static double requiredHeight() { return kRequiredHeight; }

    void setDelegate(std::weak_ptr<VQUMapKindChooserListViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::size_t selectedIndex() const { return selectedIndex_; }
    // Stores the row and reloads the table.
    void setSelectedIndex(std::size_t index);
    void setBackgroundColor(platform::ColorPtr color) override;
    const std::shared_ptr<platform::TableView>& tableView() const { return tableView_; }

    long numberOfRowsInSection(platform::TableView& table, long section) override;
    platform::TableViewCellPtr cellForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;
    void didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

private:
    std::weak_ptr<VQUMapKindChooserListViewDelegate> delegate_;
    std::size_t selectedIndex_ = 0;
    std::shared_ptr<platform::TableView> tableView_;
};
