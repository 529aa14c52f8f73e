// The filter button's panel: genre pills on the world map, time steps on the user's map, and
// the visible genres kept in step with the server's filter list.
#include "Classes/map/VQDMapFilter.h"
#include "Classes/map/VQDMapFilters.h"
#include "Classes/mapscreens/MapViewController.h"
#include "Classes/mapscreens/MapViewControllerNavigationBarItemsView.h"
#include "Classes/ui/UIColor+VQF.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "platform/ui/Button.h"

namespace {

// Builds the filter panel in a sheet, answers its questions about genres and turns its choices
// into a fresh load of markers. Genres are addressed by index into the shared filter list, which
// is read anew at each use, but remembered by name in visibleFilters_, so a reordered list keeps
// the choice. A change of genre or time step ends the same way: the new state is stored, the
// annotations are removed and startApiHit runs.
std::vector<std::shared_ptr<VQDMapFilter>> mapScreenFilterList() { return VQDMapFilters::sharedVQDMapFilters()->mapFilters(); }

} // namespace

// A value outside the four steps has no name, and mapConfigurationtimeFilterTimeChangeEnded then
// logs nothing.
std::optional<std::string> MapViewController::timeFilterLogName(std::uint64_t filter) {
    switch (filter) {
    case VQUMapTimeFilterToday: return std::string("today");
    case VQUMapTimeFilterThisWeek: return std::string("thisWeek");
    case VQUMapTimeFilterThisMonth: return std::string("thisMonth");
    case VQUMapTimeFilterAllTime: return std::string("all");
    default: return std::nullopt;
    }
}

// Does nothing once the sheet pointer is gone, so a second call has no effect. The off image
// undoes the on image that handleFilterButton set.
void MapViewController::dismissFilterSheet() {
    if (!mapConfigurationSheet_) return;
    mapConfigurationSheet_->dismissSheetAnimated(false);
    mapConfigurationSheet_.reset();
    if (rightSideNavButtons_) rightSideNavButtons_->filterButton()->setImage(filterButtonOffImage_, platform::ControlStateNormal);
}

void MapViewController::handleFilterButton() {
    sequence_.checkCalledOnValidSequence();
    logAction("mapSelectFilter", std::nullopt, std::nullopt, std::nullopt);
    // A sheet still showing is taken down before its pointer is replaced, so a second tap does not
    // stack one panel over another.
    if (mapConfigurationSheet_ && mapConfigurationSheet_->isShowing()) mapConfigurationSheet_->dismissSheetAnimated(false);
    mapConfigurationSheet_.reset();
    const auto& filterButton = rightSideNavButtons_->filterButton();
    filterButton->setImage(filterButtonOnImage_, platform::ControlStateNormal);
    // A map type that is neither user nor world leaves this list empty, and the panel is built
    // without sections.
    std::vector<std::uint64_t> sections;
    if (selectedMapType_ == VQUMapTypeUser)
        sections = {VQUMapConfigurationSectionTimeSlider};
    else if (selectedMapType_ == VQUMapTypeWorld)
        sections = {VQUMapConfigurationSectionGenreFilters};
    const double width = isPad() ? 320 : view()->bounds().size.width;
    // The height of 200 is provisional: the next line replaces it with the height the panel asks
    // for at this width.
    auto panel = VQUMapConfigurationView::make({0, 0, width, 200}, sections);
    panel->setFrame({{0, 0}, panel->sizeThatFits({width, kFilterPanelProposedHeight})});
    panel->setBackgroundColor(vqf_colorFromString("ch,1c1c1c"));
    panel->setTintColor(VQUIAppearanceFactory::cardSystemColorNavigationButtonTint());
    panel->setDelegate(std::static_pointer_cast<VQUMapConfigurationViewDelegate>(self()));
    // The panel is new at each opening, so the time step in force has to be handed to it.
    panel->setSelectedTimeFilterTime(selectedTimeFilter_);
    panel->setGenreFiltersDelegate(std::static_pointer_cast<VQUMapConfigurationGenreFiltersViewDelegate>(self()));
    mapConfigurationView_ = panel;

    mapConfigurationSheet_ = VQUSheet::initWithContentView(panel);
    mapConfigurationSheet_->setDelegate(std::static_pointer_cast<VQUSheetDelegate>(self()));
    // Under the button on a tablet; across the screen under its title bar on a phone.
    const platform::ViewPtr anchor = view();
    // Starts at the left edge just below the bars. A tablet keeps this origin too while the
    // button's container has no superview to convert through.
    platform::Rect from{{0, topLayoutGuideLength()}, filterButton->bounds().size};
    if (isPad() && rightSideNavButtons_->superview())
        from.origin = rightSideNavButtons_->convertPointToView(filterButton->frame().origin, anchor.get());
    mapConfigurationSheet_->presentSheetFromRect(from, anchor, 1, 0, true);
    // The pills are loaded before any is selected, because selection goes by index into the loaded
    // pills.
    panel->genreFiltersView()->reloadData();
    selectVisibleGenrePills();
}

// Only adds selections and clears none. It matches by name, then selects by position: if the
// second filter's name is in visibleFilters_, pill 1 is selected.
void MapViewController::selectVisibleGenrePills() {
    if (!mapConfigurationView_) return;
    const auto filters = mapScreenFilterList();
    for (std::size_t i = 0; i < filters.size(); ++i)
        if (visibleFilters_.count(filters[i]->name()))
            mapConfigurationView_->genreFiltersView()->selectGenreFilterAtIndex(i, false);
}

long MapViewController::configurationGenreFiltersViewNumberOfGenreFilters(VQUMapConfigurationGenreFiltersView&) {
    return static_cast<long>(mapScreenFilterList().size());
}

std::string MapViewController::configurationGenreFiltersTitleForGenreFilterAtIndex(VQUMapConfigurationGenreFiltersView&,
                                                                                   std::size_t index) {
    const auto filters = mapScreenFilterList();
    // The list may have shrunk since the pills were counted; an index past its end gets an empty
    // title instead of a read outside the vector.
    return index < filters.size() ? filters[index]->localizedName() : std::string();
}

void MapViewController::configurationGenreFiltersDidSelectGenreFilterAtIndex(VQUMapConfigurationGenreFiltersView& view,
                                                                             std::size_t index) {
    const auto filters = mapScreenFilterList();
    // The choice is rebuilt from the pills selected now rather than toggled by the tapped index.
    // With pills 0 and 2 selected, the set holds the names of filters 0 and 2 and nothing from
    // before.
    std::set<std::string> chosen;
    for (std::size_t selected : view.indicesForSelectedGenreFilters())
        if (selected < filters.size()) chosen.insert(filters[selected]->name());
    if (index < filters.size()) logAction("selectGenre", filters[index]->name(), std::nullopt, std::nullopt);
    // Stored before the load starts, so that startApiHit already finds the new choice.
    visibleFilters_ = std::move(chosen);
    removeAllAnnotations();
    startApiHit();
}

void MapViewController::mapConfigurationTimeFilterTimeChanged(VQUMapConfigurationView&, std::uint64_t time) {
    // Repeated reports of the same step end here, so they neither clear the map nor start a load.
    if (time == selectedTimeFilter_) return;
    selectedTimeFilter_ = time;
    removeAllAnnotations();
    startApiHit();
}

// Logging waits until the change has ended: steps passed on the way load their markers but leave
// no log entry.
void MapViewController::mapConfigurationtimeFilterTimeChangeEnded(VQUMapConfigurationView&) {
    if (auto name = timeFilterLogName(selectedTimeFilter_)) logAction("selectTime", name, std::nullopt, std::nullopt);
}

void MapViewController::filtersChanged() {
    sequence_.checkCalledOnValidSequence();
    if (mapConfigurationView_) mapConfigurationView_->genreFiltersView()->reloadData();
    const auto filters = mapScreenFilterList();
    // Keeps just the chosen names that the new list still has. With "a" and "b" visible and a new
    // list of "b" and "c", only "b" stays.
    std::set<std::string> kept;
    for (const auto& filter : filters)
        if (visibleFilters_.count(filter->name())) kept.insert(filter->name());
    // A list that drops the chosen genre falls back to all, as a new screen starts: an empty
    // set would send an empty filter.
    if (kept.empty()) kept = {VQDMapFilter::allFilter()->name()};
    // Has to be in place before the pills are selected, since selectVisibleGenrePills reads it.
    visibleFilters_ = std::move(kept);
    selectVisibleGenrePills();
    removeAllAnnotations();
    startApiHit();
}
