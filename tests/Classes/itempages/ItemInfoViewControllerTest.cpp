/*
 * Exercises an information page's header: how a fetched copy of the item reaches it, which
 * displays are logged, when artwork changes and what appearing does. HeaderInfoPage supplies the
 * overrides, and LoggedEvents gathers the log so that whole sequences can be compared. The tests
 * load the view before they read the header, and timed steps move the test clock instead of
 * waiting.
 */
#include "Classes/itempages/ItemInfoViewController.h"

#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/cards/VQUPeravoItemITMSButton.h"
#include "tests/support/LoggedEvents.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Gives the page a plain InfoHeaderView and no rows. The tests here leave url unset, so
// imageRequestURLStr() returns nothing, and the image display in the merge test is logged as
// "noimage".
class HeaderInfoPage : public ItemInfoViewController {
public:
    using ItemInfoViewController::ItemInfoViewController;
    HeaderMaker infoViewClass() const override {
        return [](Rect frame) { return std::make_shared<InfoHeaderView>(frame); };
    }
    std::optional<std::string> imageRequestURLStr() const override { return url; }
    long numberOfRowsInSection(TableView&, long) override { return 0; }
    std::optional<std::string> url;
};

// Keeps order and duplicates, so comparing the whole vector also catches a display that is logged
// twice.
std::vector<std::string> itemInfoDisplays(const testsupport::LoggedEvents& logged) {
    std::vector<std::string> out;
    for (const auto& e : logged.named("uiEvent")) out.push_back(e["uiElement"]);
    return out;
}

std::shared_ptr<PeravoTrack> itemInfoTrack(std::optional<std::string> title) {
    return PeravoTrack::initWithTrackId("200011", std::move(title), std::string("Ada Merrow"), std::nullopt, std::nullopt,
                                        std::nullopt, std::nullopt);
}

} // namespace

TEST(ItemInfoViewControllerTest, AFetchedCopyIsMergedOrAdopted) {
    TestEnvironment env;
    testsupport::LoggedEvents logged;
    auto shown = itemInfoTrack(std::nullopt);
    auto page = std::make_shared<HeaderInfoPage>(shown);
    page->view();
    EXPECT_TRUE(page->infoView());
    EXPECT_EQ(itemInfoDisplays(logged), (std::vector<std::string>{"share"}));

    page->loadImage();
    EXPECT_EQ(itemInfoDisplays(logged).size(), 1u) << "a track's image waits for the merge";
    // The copy has the shown track's ID and adds a title and a store link. The merge must fill the
    // existing object, so item() stays the same pointer, and the link is what lets the buy button
    // become enabled and logged.
    auto fetched = itemInfoTrack(std::string("Paper Moon Waltz"));
    fetched->setItmsUrl(std::string("https://store.example/t"));
    page->updateExistingItemFrom(fetched);
    EXPECT_TRUE(page->didMergeNewData());
    EXPECT_EQ(page->item(), shown);
    EXPECT_EQ(shown->title(), "Paper Moon Waltz");
    EXPECT_TRUE(fetched->gotMoreInfo());
    EXPECT_TRUE(page->infoView()->headingView()->buyButton()->isEnabled());
    EXPECT_EQ(itemInfoDisplays(logged), (std::vector<std::string>{"share", "buy", "noimage"}));
    page->refreshViewsAndMedia();
    page->loadImage();
    EXPECT_EQ(itemInfoDisplays(logged).size(), 3u) << "buy and image displays are logged once";

    // With no item to merge into, the page adopts the fetched object itself and does not count
    // that as a merge.
    auto empty = std::make_shared<HeaderInfoPage>(nullptr);
    auto album = std::make_shared<PeravoAlbum>();
    empty->updateExistingItemFrom(album);
    EXPECT_EQ(empty->item(), album);
    EXPECT_FALSE(empty->didMergeNewData());
}

TEST(ItemInfoViewControllerTest, TheSecondImageShowsTwoSecondsAfterItCame) {
    TestEnvironment env;
    auto page = std::make_shared<HeaderInfoPage>(itemInfoTrack(std::string("Song")));
    page->view();
    auto art = page->infoView()->artView();
    auto first = Image::filled({10, 10}, 1, 255, 0, 0);
    auto second = Image::filled({10, 10}, 1, 0, 0, 255);
    page->updateImageWithImage(first);
    EXPECT_EQ(art->defaultImage(), first) << "the only queued image shows at once";
    env.advance(1);
    page->updateImageWithImage(second);
    // Queuing the same image twice must leave two images, not three.
    page->updateImageWithImage(second);
    EXPECT_EQ(art->images().size(), 2u);
    // The second image came at 1 s, so it is due at 3 s: at 2.9 s the first still shows, at 3.1 s
    // the second does.
    env.advance(1.9);
    EXPECT_EQ(art->defaultImage(), first);
    env.advance(0.2);
    EXPECT_EQ(art->defaultImage(), second);
    // No expectation follows; the test just requires that a null image can be passed here.
    page->updateImageWithImage(nullptr);
}

TEST(ItemInfoViewControllerTest, HeaderShowsOnceAndTheFooterCarriesTheCompanyStripLogger) {
    TestEnvironment env;
    auto page = std::make_shared<HeaderInfoPage>(itemInfoTrack(std::string("Song")));
    page->view();
    page->viewWillAppear(false);
    // Between the first viewWillAppear() and viewDidAppear() the heading is transparent, ready to
    // fade in.
    EXPECT_EQ(page->infoView()->headingView()->alpha(), 0);
    page->viewDidAppear(false);
    EXPECT_EQ(page->infoView()->headingView()->alpha(), 1);
    EXPECT_TRUE(page->logCompanyFooter());
    EXPECT_EQ(page->logPageItemID(), "200011");
    page->viewWillDisappear(false);
    // The footer logger exists while the page is on screen and is gone once it starts to
    // disappear.
    EXPECT_FALSE(page->logCompanyFooter());
    page->viewWillAppear(false);
    EXPECT_EQ(page->infoView()->headingView()->alpha(), 1) << "later appearances skip the fade";
}
