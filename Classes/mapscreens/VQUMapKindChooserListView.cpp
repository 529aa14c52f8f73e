/*
 * Fills the table of map kinds with titles drawn from the delegate and marks the selected row. The
 * count and the titles are asked for whenever the table needs them and not kept; the list stores
 * just the selected index. A tap stores the new index, reloads the table so the mark moves, and
 * then tells the delegate.
 */
#include "Classes/mapscreens/VQUMapKindChooserListView.h"

#include "Classes/mapscreens/VQUMapKindChooserTableCell.h"
#include "Classes/ui/UIColor+VQF.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUTableViewCellSelectionIndicatorView.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"

std::shared_ptr<VQUMapKindChooserListView> VQUMapKindChooserListView::make(platform::Rect frame) {
    auto list = std::make_shared<VQUMapKindChooserListView>(frame);
    list->tableView_->setDataSource(list);
    list->tableView_->setDelegate(list);
    list->addSubview(list->tableView_);
    return list;
}

VQUMapKindChooserListView::VQUMapKindChooserListView(platform::Rect frame) : platform::View(frame) {
    tableView_ = std::make_shared<platform::TableView>(bounds(), platform::TableViewStyle::Plain);
    tableView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    tableView_->setScrollEnabled(false);
    tableView_->setSeparatorColor(vqf_colorFromString("ch,333333"));
    tableView_->setSeparatorInset({0, 20, 0, 20});
    tableView_->setRowHeight(44);
}

// The reload is what moves the mark, since colours and dot are set as cells are handed out. The
// delegate is not told, and an index past the last row marks nothing.
void VQUMapKindChooserListView::setSelectedIndex(std::size_t index) {
    selectedIndex_ = index;
    tableView_->reloadData();
}

// Cells copy the list's colour when they are handed out, so ones already showing change at the
// next reload.
void VQUMapKindChooserListView::setBackgroundColor(platform::ColorPtr color) {
    platform::View::setBackgroundColor(color);
    tableView_->setBackgroundColor(std::move(color));
}

// Without a delegate the list is empty.
long VQUMapKindChooserListView::numberOfRowsInSection(platform::TableView&, long) {
    auto delegate = delegate_.lock();
    return delegate ? static_cast<long>(delegate->mapKindChooserNumberOfListItems(*this)) : 0;
}

// With two items, row 0 is 48 high and row 1 is 50, as 1 + 1 equals the count. A single row gets
// 50.
std::optional<double> VQUMapKindChooserListView::heightForRowAtIndexPath(platform::TableView& table,
                                                                         const platform::IndexPath& path) {
    // The delegate's count: the table is still measuring its rows.
    return path.row + 1 == numberOfRowsInSection(table, path.section) ? kLastRowHeight : kRowHeight;
}

platform::TableViewCellPtr VQUMapKindChooserListView::cellForRowAtIndexPath(platform::TableView& table,
                                                                            const platform::IndexPath& path) {
    // The cast gives null both when no cell is waiting and when it is of another type; either way
    // a new one is built.
    auto cell = std::dynamic_pointer_cast<VQUMapKindChooserTableCell>(table.dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell) {
        cell = VQUMapKindChooserTableCell::make(kCellIdentifier);
        // Set once per cell, as it is the same for every row and stays on when the cell is reused.
        auto selected = std::make_shared<platform::View>();
        selected->setBackgroundColor(vqf_colorFromString("ch,141414"));
        cell->setSelectedBackgroundView(selected);
    }
    cell->setBackgroundColor(backgroundColor());
    auto delegate = delegate_.lock();
    const auto row = static_cast<std::size_t>(path.row);
    cell->listTextLabel()->setText(delegate ? delegate->mapKindChooserTitleForIndex(*this, row) : std::string());
    // A reused cell may come from a marked or a plain row, so both branches set the text colour
    // and the indicator. If one of them skipped either, the old look would show on the wrong row.
    if (row == selectedIndex_) {
        cell->listTextLabel()->setTextColor(VQUIAppearanceFactory::globalTintColor());
        auto dot = std::make_shared<VQUTableViewCellSelectionIndicatorView>(VQUTableViewCellSelectionIndicatorView::Dot);
        dot->setIndicatorTintColor(VQUIAppearanceFactory::globalTintColor());
        cell->setSelectionIndicatorView(dot);
    } else {
        cell->listTextLabel()->setTextColor(platform::Color::lightTextColor());
        cell->listTextLabel()->setHighlightedTextColor(platform::Color::whiteColor());
        // Null takes away a dot left from the cell's earlier use.
        cell->setSelectionIndicatorView(nullptr);
    }
    return cell;
}

void VQUMapKindChooserListView::didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) {
    // Stored before the delegate is called, so selectedIndex() already gives the tapped row there.
    // Tapping the row that is already selected is reported too.
    setSelectedIndex(static_cast<std::size_t>(path.row));
    table.deselectRowAtIndexPath(path, true);
    if (auto delegate = delegate_.lock()) delegate->mapKindChooserDidSelectItemAtIndex(*this, static_cast<std::size_t>(path.row));
}
