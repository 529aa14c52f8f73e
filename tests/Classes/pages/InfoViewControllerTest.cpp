/*
 * Checks the base page of the info screens: saving and restoring its selection and scroll offset,
 * its map footer and its wait for a location lookup. The table and footer exist only once the view
 * has been built, so the tests call view() first, except where the unbuilt state is the point.
 * Restored values are first kept aside and reach the table later, after the view is built and the
 * queued work has run.
 */
#include "Classes/pages/InfoViewController.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/MapAnnotationView.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Supplies 30 plain rows, which at the row height of 48 give 1440 points of content to scroll
// through, and counts location lookups.
class RowsInfoPage : public InfoViewController {
public:
    long numberOfRowsInSection(TableView&, long) override { return 30; }
    TableViewCellPtr cellForRowAtIndexPath(TableView&, const IndexPath&) override {
        return std::make_shared<TableViewCell>(TableViewCellStyle::Default, "row");
    }
    int lookups = 0;
    void handleLocationNotificationWithQuery(const PeravoQuery*) override { ++lookups; }
};

Data encodedPage(InfoViewController& page) {
    KeyedArchiver coder;
    page.encodeWithCoder(coder);
    return coder.encodedData();
}

} // namespace

TEST(InfoViewControllerTest, RestorationRoundTripsSelectionAndOffset) {
    TestEnvironment env;
    auto page = std::make_shared<RowsInfoPage>();
    page->view();
    auto table = page->groupedFlatTable();
    EXPECT_EQ(table->superview(), page->contentView());
    EXPECT_EQ(table->rowHeight(), 48);
    table->layoutIfNeeded();
    page->setSelection(IndexPath{0, 5});
    // The saved page must hold the last row chosen, not the present selection: clearing it here
    // does not stop row 5 from being written.
    page->setSelection(std::nullopt);
    table->setContentOffset({0, 120}, false);
    const Data archive = encodedPage(*page);

    auto restored = std::make_shared<RowsInfoPage>();
    KeyedUnarchiver decoder(archive, {});
    restored->initWithCoder(decoder);
    // Decoding leaves the row and the offset in these fields; no table has been built for them
    // yet.
    EXPECT_EQ(restored->oldSelectedRow(), (IndexPath{0, 5}));
    EXPECT_EQ(restored->oldOffset().y, 120);
    restored->view();
    // The row is looked for after the queue has been emptied and not straight after view().
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(restored->groupedFlatTable()->indexPathForSelectedRow(), (IndexPath{0, 5}));

    restored->viewWillAppear(false);
    ASSERT_TRUE(env.drain());
    EXPECT_FALSE(restored->groupedFlatTable()->indexPathForSelectedRow()) << "cleared on the next pass";
    // Must do no harm when nothing is selected, which is the state the line above has just
    // confirmed.
    restored->clearSelectionAnimated(false);
}

TEST(InfoViewControllerTest, AnUnbuiltTableWritesOnlyTheOffset) {
    TestEnvironment env;
    auto page = std::make_shared<RowsInfoPage>();
    // Saving must not build the table as a side effect. The page writes the offset without a row,
    // and still has no table afterwards.
    KeyedUnarchiver decoder(encodedPage(*page), {});
    EXPECT_FALSE(decoder.containsValueForKey("selectedRow"));
    EXPECT_TRUE(decoder.containsValueForKey("contentOffsetY"));
    EXPECT_FALSE(page->hasGroupedFlatTable());
    EXPECT_FALSE(page->footerView()) << "no content view, no footer";
}

TEST(InfoViewControllerTest, FooterShowsTheMapOnlyForAValidLocation) {
    TestEnvironment env;
    auto page = std::make_shared<RowsInfoPage>();
    page->view();
    auto table = page->groupedFlatTable();
    ASSERT_EQ(table->tableFooterView(), page->footerView());
    EXPECT_EQ(page->footerView()->frame().height(), 40) << "an invalid location: a plain footer";
    EXPECT_FALSE(page->footerView()->mapView());

    page->setMapLocation({52.52, 13.40}, std::string("Berlin"));
    auto footer = page->footerView();
    // The same footer object stays in the table and grows from 40 to 230 as the map's 190 is
    // added.
    EXPECT_EQ(table->tableFooterView(), footer);
    EXPECT_EQ(footer->frame().height(), 230);
    auto map = footer->mapView();
    ASSERT_TRUE(map);
    auto pin = map->viewForAnnotation(map->annotations().front());
    ASSERT_TRUE(pin);
    // The pin has its own image and no reuse identifier.
    EXPECT_FALSE(pin->reuseIdentifier());
    EXPECT_TRUE(pin->image());
    // The footer grew after it was attached, so the table is laid out before its content height is
    // compared.
    table->layoutIfNeeded();
    EXPECT_EQ(table->contentSize().height, footer->frame().maxY()) << "the content ends with the footer";
}

TEST(InfoViewControllerTest, LocationNotificationIsHeardOnce) {
    TestEnvironment env;
    auto page = std::make_shared<RowsInfoPage>();
    page->listenForLocationNotification();
    NotificationCenter::defaultCenter().post(kPeravoQueryLocationLookupDidFinishNotification);
    // The page stops listening after the first notification, so this second one must not add a
    // lookup.
    NotificationCenter::defaultCenter().post(kPeravoQueryLocationLookupDidFinishNotification);
    EXPECT_EQ(page->lookups, 1);
    EXPECT_FALSE(page->isListeningForLocationNotification());
}
