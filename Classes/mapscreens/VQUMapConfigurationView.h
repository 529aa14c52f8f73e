/*
 * Declares the map's filter panel, the section kinds it can show and the delegate it reports time
 * changes to. The panel is the data source and delegate of its table and also the delegate of its
 * slider, so table queries and slider events all arrive as calls on one object. The section list
 * is given at construction and has no setter, while the time filter changes both from code and
 * from the slider. Genre events have no handler here: the panel just hands the genre view its
 * delegate.
 */
#pragma once

#include "Classes/mapscreens/VQUMapConfigurationGenreFiltersView.h"
#include "Classes/mapscreens/VQUMapConfigurationTimeSliderFilterView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Values for the `sections` list given to make(). The fixed 64-bit type lets them go into that
// vector without a cast. The panel treats a number not listed here as genre filters.
enum VQUMapConfigurationSection : std::uint64_t {
    VQUMapConfigurationSectionGenreFilters = 0,
    VQUMapConfigurationSectionTimeSlider = 1,
};

class VQUMapConfigurationView;

// Both calls have empty bodies, so a delegate overrides just those it needs. The first carries the
// new time filter value, the second only marks that the drag is over.
class VQUMapConfigurationViewDelegate {
public:
    virtual ~VQUMapConfigurationViewDelegate() = default;
    virtual void mapConfigurationTimeFilterTimeChanged(VQUMapConfigurationView&, std::uint64_t) {}
    virtual void mapConfigurationtimeFilterTimeChangeEnded(VQUMapConfigurationView&) {}
};

// The map's filter panel: a table that does not scroll, one section per filter kind asked for
// (genre pills, time steps), each under a header. It keeps no filters: the genre delegate gives
// them and every change goes to the delegate. Main thread.
class VQUMapConfigurationView : public platform::View,
                                public platform::TableViewDataSource,
                                public platform::TableViewDelegate,
                                public VQUMapConfigurationTimeSliderFilterViewDelegate {
public:
    // Row height for a section that is not the time slider, and the height the genre view is
    // created with.
    static constexpr double kGenreFiltersRowHeight = 50;
    // The highest time filter value, which is also the last index of timeFilterTitles(): four
    // titles, 0 to 3. A fifth title would need 4 here, or its step would be dropped when the
    // slider reports it.
    static constexpr std::uint64_t kLastTimeFilter = 3;
    // The two identifiers must differ, because a cell keeps the filter view it was built with when
    // it is reused.
    static constexpr const char* kGenreFilterCellIdentifier = "ConfigurationGenreFilterCell";
    static constexpr const char* kTimeSliderFilterCellIdentifier = "ConfigurationTimeSliderFilterCell";

    // The order of `sections` is the order on screen; an empty list gives a table without
    // sections.
    static std::shared_ptr<VQUMapConfigurationView> make(platform::Rect frame, std::vector<std::uint64_t> sections);
    VQUMapConfigurationView(platform::Rect frame, std::vector<std::uint64_t> sections);
    std::string className() const override { return "VQUMapConfigurationView"; }

    // The step titles, in time-filter order.
    static std::vector<std::string> timeFilterTitles();

    // Held weakly, so the owner has to keep the delegate alive. Once it is gone, slider changes
    // are stored but not reported.
    void setDelegate(std::weak_ptr<VQUMapConfigurationViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::vector<std::uint64_t>& arrayOfSections() const { return sections_; }
    const std::shared_ptr<platform::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<VQUMapConfigurationGenreFiltersView>& genreFiltersView() const { return genreFiltersView_; }
    const std::shared_ptr<VQUMapConfigurationTimeSliderFilterView>& timeSliderFilterView() const { return timeSliderFilterView_; }
    // The last time set or dragged to, which may be above kLastTimeFilter if code set it so.
    std::uint64_t selectedTimeFilterTime() const { return selectedTimeFilterTime_; }
    // Moves the slider for a known value; tells the delegate nothing.
    void setSelectedTimeFilterTime(std::uint64_t time);
    // The panel keeps no copy of this delegate; the getter below asks the genre view for it.
    void setGenreFiltersDelegate(std::weak_ptr<VQUMapConfigurationGenreFiltersViewDelegate> delegate) {
        genreFiltersView_->setDelegate(std::move(delegate));
    }
    std::shared_ptr<VQUMapConfigurationGenreFiltersViewDelegate> genreFiltersDelegate() const {
        return genreFiltersView_->delegate();
    }
    // After make() the slider's delegate is the panel itself. Another delegate set here takes its
    // place, and from then on slider moves neither update selectedTimeFilterTime() nor reach the
    // panel's own delegate.
    void setTimeSliderFilterDelegate(std::weak_ptr<VQUMapConfigurationTimeSliderFilterViewDelegate> delegate) {
        timeSliderFilterView_->setDelegate(std::move(delegate));
    }
    std::shared_ptr<VQUMapConfigurationTimeSliderFilterViewDelegate> timeSliderFilterDelegate() const {
        return timeSliderFilterView_->delegate();
    }

    // The proposed width, and the listed sections' headers and rows high.
    platform::Size sizeThatFits(platform::Size size) const override;

    long numberOfSectionsInTableView(platform::TableView& table) override;
    long numberOfRowsInSection(platform::TableView& table, long section) override;
    platform::TableViewCellPtr cellForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;
    std::optional<double> heightForHeaderInSection(platform::TableView& table, long section) override;
    platform::ViewPtr viewForHeaderInSection(platform::TableView& table, long section) override;

    void configurationTimeSliderViewValueChanged(VQUMapConfigurationTimeSliderFilterView& view, long step) override;
    void configurationTimeSliderViewValueChangeEnded(VQUMapConfigurationTimeSliderFilterView& view) override;

private:
    static double rowHeightForSection(std::uint64_t kind);
    std::uint64_t kindOfSection(long section) const;

    std::weak_ptr<VQUMapConfigurationViewDelegate> delegate_;
    std::vector<std::uint64_t> sections_;
    std::shared_ptr<platform::TableView> tableView_;
    // This view and the slider view are shared with the table cell that shows them, so they and
    // their state outlast a cell that is let go.
    std::shared_ptr<VQUMapConfigurationGenreFiltersView> genreFiltersView_;
    std::shared_ptr<VQUMapConfigurationTimeSliderFilterView> timeSliderFilterView_;
    std::uint64_t selectedTimeFilterTime_ = 0;
};
