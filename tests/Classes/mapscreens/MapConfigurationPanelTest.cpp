/*
 * Checks the map's configuration panel: its height, the time slider with its dots and titles, and
 * the genre pills. The panel passes steps of the slider on to its delegate, while the genre grid
 * asks its own delegate for count and titles and reports the user's choices. Recording delegates
 * note these calls, which lets the tests tell changes made by the user, which are reported, from
 * those made by code, which are not.
 */
#include "Classes/mapscreens/VQUMapConfigurationGenreFiltersView.h"
#include "Classes/mapscreens/VQUMapConfigurationGenreFiltersViewCollectionViewCell.h"
#include "Classes/mapscreens/VQUMapConfigurationTimeSliderFilterView.h"
#include "Classes/mapscreens/VQUMapConfigurationView.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class PanelDelegate : public VQUMapConfigurationViewDelegate {
public:
    void mapConfigurationTimeFilterTimeChanged(VQUMapConfigurationView&, std::uint64_t time) override { times.push_back(time); }
    void mapConfigurationtimeFilterTimeChangeEnded(VQUMapConfigurationView&) override { ++ends; }
    std::vector<std::uint64_t> times;
    int ends = 0;
};

class GenreDelegate : public VQUMapConfigurationGenreFiltersViewDelegate {
public:
    long configurationGenreFiltersViewNumberOfGenreFilters(VQUMapConfigurationGenreFiltersView&) override {
        return static_cast<long>(titles.size());
    }
    std::string configurationGenreFiltersTitleForGenreFilterAtIndex(VQUMapConfigurationGenreFiltersView&,
                                                                    std::size_t index) override {
        // Noted before the range check, so a request past the end shows up in asked; "?" then
        // answers it without reading beyond the titles.
        asked.push_back(index);
        return index < titles.size() ? titles[index] : "?";
    }
    void configurationGenreFiltersDidSelectGenreFilterAtIndex(VQUMapConfigurationGenreFiltersView&, std::size_t index) override {
        selected.push_back(index);
    }
    std::vector<std::string> titles{"All", "Rock", "Country"};
    std::vector<std::size_t> asked;
    std::vector<std::size_t> selected;
};

class MapConfigurationPanelTest : public ::testing::Test {
protected:
    platform::TestEnvironment env;
};

TEST_F(MapConfigurationPanelTest, HeightIsTheSumOfTheListedSections) {
    // An empty list gives height 0, the time slider 132 and the genre filters 82. The width is the
    // proposed 375, not the 320 of the frame.
    for (const auto& [sections, height] : std::vector<std::pair<std::vector<std::uint64_t>, double>>{
             {{}, 0}, {{VQUMapConfigurationSectionTimeSlider}, 132}, {{VQUMapConfigurationSectionGenreFilters}, 82}}) {
        auto panel = VQUMapConfigurationView::make({0, 0, 320, 200}, sections);
        const platform::Size size = panel->sizeThatFits({375, 500});
        EXPECT_DOUBLE_EQ(size.width, 375);
        EXPECT_DOUBLE_EQ(size.height, height);
        EXPECT_EQ(panel->tableView()->numberOfSections(), static_cast<long>(sections.size()));
    }
}

TEST_F(MapConfigurationPanelTest, TimeStepsReachTheDelegateOnceEachAndADragEndOnce) {
    auto delegate = std::make_shared<PanelDelegate>();
    auto panel = VQUMapConfigurationView::make({0, 0, 375, 200}, {VQUMapConfigurationSectionTimeSlider});
    panel->setDelegate(delegate);
    // The delegate is already set here, so the empty times below show that a step set by code
    // moves the slider silently.
    panel->setSelectedTimeFilterTime(3);
    auto& slider = *panel->timeSliderFilterView();
    EXPECT_EQ(slider.selectedTimeTitleIndex(), 3);
    EXPECT_TRUE(delegate->times.empty());

    // A tap on the first dot: step 0 at once, no end of a gesture.
    slider.arrayOfButtons()[0]->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(delegate->times, std::vector<std::uint64_t>{0});
    EXPECT_EQ(delegate->ends, 0);
    EXPECT_EQ(panel->selectedTimeFilterTime(), 0u);

    // A drag across the steps: each new step once, moves within a step nothing, one end.
    ASSERT_TRUE(slider.slider()->beginDrag());
    // The results match value times 3, rounded: 0.1 stays on step 0, where the tap left it, 0.2,
    // 0.36 and 0.4 all give 1, 0.7 gives 2 and 0.95 gives 3.
    for (float value : {0.1f, 0.2f, 0.36f, 0.4f, 0.7f, 0.95f}) slider.slider()->dragTo(value);
    slider.slider()->endDrag();
    // The leading 0 comes from the tap; the drag added 1, 2 and 3.
    EXPECT_EQ(delegate->times, (std::vector<std::uint64_t>{0, 1, 2, 3}));
    EXPECT_EQ(delegate->ends, 1);
    EXPECT_FLOAT_EQ(slider.slider()->value(), 1.0f); // the thumb rests on the step
    // The dot of the current step is hidden, and the one the drag has just left is shown again.
    EXPECT_TRUE(slider.arrayOfButtons()[3]->isHidden());
    EXPECT_FALSE(slider.arrayOfButtons()[2]->isHidden());

    // A value past the last filter stays stored but leaves the slider where it is.
    panel->setSelectedTimeFilterTime(7);
    EXPECT_EQ(panel->selectedTimeFilterTime(), 7u);
    EXPECT_EQ(slider.selectedTimeTitleIndex(), 3);
}

TEST_F(MapConfigurationPanelTest, DotsAndTitlesSitAtTheSteps) {
    auto slider =
        VQUMapConfigurationTimeSliderFilterView::make({0, 0, 300, 100}, {"Today", "This week", "This month", "All time"});
    slider->layoutIfNeeded();
    // Track from 10 to 290: steps 93.33 apart; dots 20 wide centred on them, on the track's middle.
    const std::vector<double> xs{0, 93, 186, 280};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(slider->arrayOfButtons()[i]->frame().x(), xs[i]) << i;
        EXPECT_DOUBLE_EQ(slider->arrayOfButtons()[i]->frame().y(), 10);
    }
    const auto& labels = slider->arrayOfTitleLabels();
    for (const auto& label : labels) {
        EXPECT_DOUBLE_EQ(label->frame().y(), 35);
        // Each title gets a quarter of the width less 2, here 73, so neighbours do not run into
        // each other.
        EXPECT_LE(label->frame().width(), 300.0 / 4 - 2);
    }
    // The outer titles are not centred on their dots but set 5 in from the dots' outer edges: the
    // first starts at 5 and the last ends at 295.
    EXPECT_DOUBLE_EQ(labels[0]->frame().x(), 5);
    EXPECT_DOUBLE_EQ(labels[3]->frame().x() + labels[3]->frame().width(), 280 + 20 - 5);
    const platform::Rect middle = labels[1]->frame();
    // An inner title is centred on its dot, here at 103, with half its width rounded down. A title
    // 61 wide would start at 103 - 30 = 73.
    EXPECT_DOUBLE_EQ(middle.x(), 93 + 10 - std::floor(middle.width() / 2));
}

TEST_F(MapConfigurationPanelTest, GenrePillsSelectOneAtATimeAndFollowTheDelegatesCount) {
    auto delegate = std::make_shared<GenreDelegate>();
    auto grid = VQUMapConfigurationGenreFiltersView::make({0, 0, 375, 50});
    grid->setDelegate(delegate);
    grid->selectGenreFilterAtIndex(0, false); // before the first reload: ignored
    // The selection states do not exist until a reload has asked the delegate for its count.
    EXPECT_FALSE(grid->filtersSelectionStatesArray());
    grid->reloadData();
    grid->layoutIfNeeded();
    EXPECT_EQ(grid->collectionView()->numberOfItemsInSection(0), 3);

    grid->selectGenreFilterAtIndex(0, false);
    EXPECT_EQ(grid->indicesForSelectedGenreFilters(), std::vector<std::size_t>{0});
    // A selection made by code is not reported. The user's choice below is, and it replaces the
    // earlier pill instead of adding to it.
    EXPECT_TRUE(delegate->selected.empty());
    grid->collectionView()->selectItemByUser(platform::IndexPath::forItem(1, 0));
    EXPECT_EQ(grid->indicesForSelectedGenreFilters(), std::vector<std::size_t>{1});
    EXPECT_EQ(delegate->selected, std::vector<std::size_t>{1});
    EXPECT_EQ(*grid->filtersSelectionStatesArray(), (std::vector<bool>{false, true, false}));
    // Gives null when the item has no cell or the cell has another type, which the assertion below
    // catches before the pill is used.
    auto pill = std::dynamic_pointer_cast<VQUMapConfigurationGenreFiltersViewCollectionViewCell>(
        grid->collectionView()->cellForItemAtIndexPath(platform::IndexPath::forItem(1, 0)));
    ASSERT_TRUE(pill);
    EXPECT_EQ(pill->genreLabel()->text(), "Rock");
    EXPECT_EQ(pill->accessibilityLabel(), "Rock");
    EXPECT_TRUE(pill->isHighlighted()); // a selected pill looks highlighted
    // The background is compared with the grid's own image for selected pills.
    EXPECT_EQ(pill->backgroundImageView()->image(), grid->resizableCellBackImageSelected());
    EXPECT_TRUE(pill->accessibilityTraits() & VQUMapConfigurationGenreFiltersViewCollectionViewCell::kAccessibilityTraitSelected);

    // A shorter list: no pill and no title past it.
    delegate->titles = {"All"};
    // Cleared so that the check below sees only the questions asked after the list became shorter.
    delegate->asked.clear();
    grid->reloadData();
    grid->layoutIfNeeded();
    EXPECT_EQ(grid->collectionView()->numberOfItemsInSection(0), 1);
    for (std::size_t index : delegate->asked) EXPECT_LT(index, 1u);
    grid->selectGenreFilterAtIndex(2, false);
    // Index 2 is past the single remaining filter and selects nothing, and the earlier choice of 1
    // is gone as well.
    EXPECT_TRUE(grid->indicesForSelectedGenreFilters().empty());
}

TEST_F(MapConfigurationPanelTest, APillIsItsTitlesWidthPlusFifteenAndThirtyFourHigh) {
    platform::Label measure;
    measure.setFont(platform::Font::systemFontOfSize(17));
    measure.setText("Country");
    const platform::Size size = VQUMapConfigurationGenreFiltersViewCollectionViewCell::sizeForGenreTitle("Country");
    // The title is measured with the same font size and practically no bounds, so it stays on one
    // line. The pill adds 15 to that width, while its height is fixed.
    EXPECT_DOUBLE_EQ(size.width, measure.sizeThatFits({1e6, 1e6}).width + 15);
    EXPECT_DOUBLE_EQ(size.height, 34);
}

} // namespace
