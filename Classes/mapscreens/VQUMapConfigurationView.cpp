/*
 * Builds the filter panel's table and answers its data source and delegate calls from a list of
 * section kinds. The genre and slider views are made once in the constructor and put into a cell
 * when their row first needs one. A step chosen on the slider arrives through the slider's
 * delegate call, is stored as the time filter and goes on to the panel's own delegate. A time set
 * from code goes the other way, to the slider. Panels have to come from make(), since the
 * constructor attaches neither the table nor the delegates.
 */
#include "Classes/mapscreens/VQUMapConfigurationView.h"

#include "Classes/ui/VQUTableSectionHeaderView.h"
#include "platform/system/Bundle.h"
#include "platform/ui/Color.h"
#include "platform/ui/TableViewCell.h"

namespace {

std::string mapConfigurationText(const std::string& key) { return platform::Bundle::mainBundle()->localizedString(key, ""); }

} // namespace

// The panel gives itself to the table and the slider as their delegate, which takes a shared_ptr
// to it. None exists while the constructor runs, so this wiring waits until make_shared has
// returned.
std::shared_ptr<VQUMapConfigurationView> VQUMapConfigurationView::make(platform::Rect frame,
                                                                       std::vector<std::uint64_t> sections) {
    auto panel = std::make_shared<VQUMapConfigurationView>(frame, std::move(sections));
    panel->tableView_->setDataSource(panel);
    panel->tableView_->setDelegate(panel);
    panel->addSubview(panel->tableView_);
    panel->timeSliderFilterView_->setDelegate(panel);
    return panel;
}

VQUMapConfigurationView::VQUMapConfigurationView(platform::Rect frame, std::vector<std::uint64_t> sections)
    : platform::View(frame), sections_(std::move(sections)) {
    tableView_ = std::make_shared<platform::TableView>(bounds(), platform::TableViewStyle::Plain);
    tableView_->setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    tableView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    tableView_->setScrollEnabled(false);
    tableView_->setBackgroundColor(platform::Color::clearColor());
    // Both filter views are made whatever sections were asked for, so the accessors and
    // setSelectedTimeFilterTime() have a view to work on even when its section is not listed.
    genreFiltersView_ = VQUMapConfigurationGenreFiltersView::make({0, 0, frame.size.width, kGenreFiltersRowHeight});
    timeSliderFilterView_ = VQUMapConfigurationTimeSliderFilterView::make(
        {0, 0, frame.size.width, VQUMapConfigurationTimeSliderFilterView::defaultHeight()}, timeFilterTitles());
}

// A title's position is its filter value: today is 0 and all time is 3. The count has to stay in
// step with kLastTimeFilter.
std::vector<std::string> VQUMapConfigurationView::timeFilterTitles() {
    return {mapConfigurationText("mapsFilterTimeToday"), mapConfigurationText("mapsFilterTimeThisWeek"),
            mapConfigurationText("mapsFilterTimeThisMonth"), mapConfigurationText("mapsFilterTimeAllTime")};
}

// A value above 3, say 7, is stored and can be read back, but the slider stays where it was
// because it has no step for it.
void VQUMapConfigurationView::setSelectedTimeFilterTime(std::uint64_t time) {
    selectedTimeFilterTime_ = time;
    if (time <= kLastTimeFilter) timeSliderFilterView_->setSelectedTimeTitleIndex(static_cast<long>(time));
}

// Any kind other than the time slider counts as a genre row: 50 high, against 100 for the slider.
double VQUMapConfigurationView::rowHeightForSection(std::uint64_t kind) {
    return kind == VQUMapConfigurationSectionTimeSlider ? VQUMapConfigurationTimeSliderFilterView::defaultHeight()
                                                        : kGenreFiltersRowHeight;
}

// An index outside the list, negative ones included, reads as genre filters, so the table
// callbacks get a usable kind instead of reading past the vector.
std::uint64_t VQUMapConfigurationView::kindOfSection(long section) const {
    return section >= 0 && static_cast<std::size_t>(section) < sections_.size() ? sections_[static_cast<std::size_t>(section)]
                                                                                : VQUMapConfigurationSectionGenreFilters;
}

platform::Size VQUMapConfigurationView::sizeThatFits(platform::Size size) const {
    double height = 0;
    // These are the heights the table callbacks return, and they have to agree because the table
    // does not scroll. With both kinds listed the sum is 50 + 100 plus two headers; an empty list
    // gives 0. The proposed height plays no part.
    for (std::uint64_t kind : sections_) height += VQUTableSectionHeaderView::preferredHeight() + rowHeightForSection(kind);
    return {size.width, height};
}

long VQUMapConfigurationView::numberOfSectionsInTableView(platform::TableView&) { return static_cast<long>(sections_.size()); }

// The one row of a section is the filter view itself.
long VQUMapConfigurationView::numberOfRowsInSection(platform::TableView&, long) { return 1; }

std::optional<double> VQUMapConfigurationView::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& path) {
    return rowHeightForSection(kindOfSection(path.section));
}

std::optional<double> VQUMapConfigurationView::heightForHeaderInSection(platform::TableView&, long) {
    return VQUTableSectionHeaderView::preferredHeight();
}

platform::ViewPtr VQUMapConfigurationView::viewForHeaderInSection(platform::TableView& table, long section) {
    auto header =
        VQUTableSectionHeaderView::create({0, 0, table.bounds().size.width, VQUTableSectionHeaderView::preferredHeight()});
    header->setBackgroundColor(platform::Color::colorWithWhite(0.3, 0.8));
    header->setTitle(mapConfigurationText(kindOfSection(section) == VQUMapConfigurationSectionTimeSlider
                                              ? "mapsFilterTimeSectionTitle"
                                              : "mapsFilterGenresSectionTitle"));
    return header;
}

platform::TableViewCellPtr VQUMapConfigurationView::cellForRowAtIndexPath(platform::TableView& table,
                                                                          const platform::IndexPath& path) {
    const bool slider = kindOfSection(path.section) == VQUMapConfigurationSectionTimeSlider;
    // Each kind has its own identifier, so a dequeued cell already holds the right filter view and
    // needs nothing added.
    const char* identifier = slider ? kTimeSliderFilterCellIdentifier : kGenreFilterCellIdentifier;
    auto cell = table.dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = std::make_shared<platform::TableViewCell>(platform::TableViewCellStyle::Default, identifier);
        if (slider)
            cell->contentView()->addSubview(timeSliderFilterView_);
        else
            cell->contentView()->addSubview(genreFiltersView_);
    }
    cell->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(platform::Color::clearColor());
    return cell;
}

void VQUMapConfigurationView::configurationTimeSliderViewValueChanged(VQUMapConfigurationTimeSliderFilterView&, long step) {
    // A step outside 0 to 3 is dropped: the stored time stays and the delegate hears nothing.
    if (step < 0 || static_cast<std::uint64_t>(step) > kLastTimeFilter) return;
    selectedTimeFilterTime_ = static_cast<std::uint64_t>(step);
    // The time is stored first, so a delegate that reads selectedTimeFilterTime() during the call
    // gets the new value. If the delegate is gone, the step is still kept.
    if (auto delegate = delegate_.lock()) delegate->mapConfigurationTimeFilterTimeChanged(*this, selectedTimeFilterTime_);
}

// The end of a drag carries no value; the last accepted step is in selectedTimeFilterTime().
void VQUMapConfigurationView::configurationTimeSliderViewValueChangeEnded(VQUMapConfigurationTimeSliderFilterView&) {
    if (auto delegate = delegate_.lock()) delegate->mapConfigurationtimeFilterTimeChangeEnded(*this);
}
