/*
 * Runs the artist and album review page against a service on this machine. The fixture starts the
 * service, stores its address as the API base and installs cards and pages; show then puts a page
 * in a window and waits until it is no longer busy. The tests read the HTML given to the embedded
 * browser, which depends on whether the page got a ready item, an artist ID or an album ID. They
 * also check which addresses may be asked for members and that a released page leaves no request
 * holding it.
 */
#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/cardkinds/CardKindsInstaller.h"
#include "Classes/cardkinds/item/VQUItemCardHooks.h"
#include "Classes/cards/VQUPageManager.h"
#include "Classes/itempages/ItemPagesInstaller.h"
#include "Classes/itempages/MiniBrowserController.h"
#include "Classes/itempages/VQUArtistAlbumReviewPageViewController.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/ui/VQUNavigationTabBar.h"
#include "tools/service/VarnelloService.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

namespace {

class ArtistAlbumReviewPageTest : public ::testing::Test {
protected:
    ArtistAlbumReviewPageTest() {
        // Port 0 leaves the choice of a free port to the system, so the address is put together
        // from the port that comes back.
        auto port = service_.start(0);
        EXPECT_TRUE(port);
        base_ = "http://127.0.0.1:" + std::to_string(port.valueOr(0));
        // Stored before a page exists, because the pages send their requests to this base address.
        platform::UserDefaults::standardUserDefaults().setObject(platform::Value(base_ + "/v2/"),
                                                                 VQServerHosts::kSecureAPIBaseURLKey);
        // The test that builds a page by name registers nothing itself; it rests on these two
        // calls.
        CardKindsInstaller::install();
        ItemPagesInstaller::install();
    }
    // Runs before the members are destroyed, so the service stops while the page and window still
    // exist.
    ~ArtistAlbumReviewPageTest() override { service_.stop(); }

    // Replaces the page, navigation controller and window of an earlier call, so a test may show
    // several pages in turn. A failed assertion in here leaves only this helper, and the calling
    // test goes on.
    void show(const std::shared_ptr<VQUArtistAlbumReviewPageViewController>& page) {
        page_ = page;
        navigation_ = platform::NavigationController::withRootViewController(page_);
        window_ = std::make_shared<platform::Window>(platform::Rect{0, 0, 375, 667});
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        // A failed request reports after a short delay on the test clock.
        ASSERT_TRUE(env_.runUntil([this] {
            env_.advance(0.02);
            return !page_->isBusy();
        }));
        env_.drain();
        // Frames are settled only after layout, and the height check reads them.
        window_->layoutIfNeeded();
    }
    // Passing nullopt leaves that ID unset; the page then chooses its request from the IDs it has.
    std::shared_ptr<VQUArtistAlbumReviewPageViewController> withIDs(std::optional<std::string> artist,
                                                                    std::optional<std::string> album) {
        auto page = std::make_shared<VQUArtistAlbumReviewPageViewController>();
        page->setArtistID(std::move(artist));
        page->setAlbumID(std::move(album));
        return page;
    }
    // Empty when there is no browser or no HTML. Searching for absent text would then succeed for
    // the wrong reason, so such a check needs the browser asserted first.
    std::string html() const { return page_->miniBrowser() ? page_->miniBrowser()->htmlStr().value_or("") : ""; }

    // Declared first and so destroyed last: the page, navigation controller and window go while
    // the environment still stands.
    platform::TestEnvironment env_;
    service::VarnelloService service_;
    std::string base_;
    std::shared_ptr<VQUArtistAlbumReviewPageViewController> page_;
    std::shared_ptr<platform::NavigationController> navigation_;
    std::shared_ptr<platform::Window> window_;
};

// The item's own ID is A7 whatever address is given, so a link to the artist can be told from an
// ID inside the members address. No members are set, which leaves the page to decide whether to
// ask for them.
std::shared_ptr<PeravoArtist> artistWithMembersAddress(const std::string& address) {
    auto artist = PeravoArtist::initWithId("A7", std::string("Tide Bell"), std::nullopt, std::nullopt);
    artist->setMembersUrl(address);
    artist->setBiography(std::string("Bells by the sea."));
    return artist;
}

} // namespace

TEST_F(ArtistAlbumReviewPageTest, AnArtistHandedInShowsAtOnceWithAPlainName) {
    auto artist = artistWithMembersAddress(base_ + "/v2/?method=getArtistMembers&artist_id=A1");
    auto members =
        PeravoItemList::initWithArray({PeravoArtist::initWithId("M9", std::string("Una"), std::nullopt, std::nullopt)});
    // With the list already present, "Una" in the page comes from the item handed in and not from
    // the service.
    artist->setMembers(members);
    auto page = std::make_shared<VQUArtistAlbumReviewPageViewController>();
    page->setAlbumArtist(artist);
    show(page);
    ASSERT_TRUE(page_->miniBrowser());
    EXPECT_NE(html().find("Tide Bell"), std::string::npos);
    EXPECT_EQ(html().find("artist_id=A7"), std::string::npos); // the name is not a link
    EXPECT_NE(html().find("Una"), std::string::npos);
    // The browser reaches below the content by the height of the tab bar image without its shadow.
    EXPECT_EQ(page_->miniBrowser()->view()->frame().size.height,
              page_->contentView()->bounds().size.height + VQUNavigationTabBar::tabBarImageHeightWithoutDropShadow());
}

TEST_F(ArtistAlbumReviewPageTest, AnIDAloneLoadsTheArtistAndItsMembersAndMakesTheNameTappable) {
    show(withIDs("A1", "AL09")); // with both, only the artist is asked for
    // The cast gives null for an album, so this also shows that the artist ID won over the album
    // ID.
    auto artist = std::dynamic_pointer_cast<PeravoArtist>(page_->albumArtist());
    ASSERT_TRUE(artist);
    ASSERT_TRUE(artist->members());
    EXPECT_EQ(artist->members()->count(), 4u);
    EXPECT_NE(html().find("artist_id=A1"), std::string::npos);
    EXPECT_NE(html().find("Dov Harrow"), std::string::npos);
    // The web child appeared with the page and loaded what it shows.
    auto web = page_->miniBrowser()->webView();
    ASSERT_TRUE(web);
    EXPECT_FALSE(web->isLoading());
    EXPECT_FALSE(web->isHidden());
}

TEST_F(ArtistAlbumReviewPageTest, AnAlbumIDLoadsTheReview) {
    show(withIDs(std::nullopt, "AL09"));
    ASSERT_TRUE(std::dynamic_pointer_cast<PeravoAlbum>(page_->albumArtist()));
    EXPECT_NE(html().find("slow tides"), std::string::npos);
}

TEST_F(ArtistAlbumReviewPageTest, AFailedOrSmuggledRequestShowsTheNetworkAlertAndNoPage) {
    // Encoded, the ID is one odd ID the service does not know; unencoded it would ask for A1.
    for (const char* id : {"Z&artist_id=A1", "nobody"}) {
        // A fresh page for each ID. The first one holds an ampersand and a second parameter, which
        // must travel as part of one value.
        show(withIDs(std::string(id), std::nullopt));
        EXPECT_FALSE(page_->albumArtist()) << id;
        EXPECT_FALSE(page_->miniBrowser()) << id;
        EXPECT_TRUE(page_->didShowNetworkError()) << id;
    }
}

TEST_F(ArtistAlbumReviewPageTest, MembersAreAskedOnlyOfTheAPIHost) {
    const std::pair<std::string, bool> cases[] = {
        {base_ + "/v2/?method=getArtistMembers&artist_id=A1", true},
        {"HTTP://127.0.0.1:" + base_.substr(base_.rfind(':') + 1) + "/other", true},
        {"http://evil.example/v2/?method=getArtistMembers", false},
        {"http://127.0.0.1:1/v2/", false},
        {"http://user@127.0.0.1:" + base_.substr(base_.rfind(':') + 1) + "/v2/", false},
        {"/v2/?method=getArtistMembers", false},
    };
    for (const auto& [url, expected] : cases)
        EXPECT_EQ(VQUArtistAlbumReviewPageViewController::isOnAPIHost(url), expected) << url;

    // Elsewhere: shown at once, without members, with the name tappable.
    auto page = std::make_shared<VQUArtistAlbumReviewPageViewController>();
    page->setAlbumArtist(artistWithMembersAddress("http://evil.example/members"));
    show(page);
    // The refused address does not stop the page: the wait in show ends and the name carries its
    // link to A7.
    EXPECT_NE(html().find("artist_id=A7"), std::string::npos);
}

TEST_F(ArtistAlbumReviewPageTest, ThePageMapAndTheCardsOpenIt) {
    platform::Dictionary parameters{{"artist_id", platform::Value("A1")}};
    auto built = VQUPageManager::sharedPageManager()->pageViewControllerFromPageMapWithPageName("biography_page", parameters);
    // Null if the page map built another class, so the assertion below comes before the first use.
    auto page = std::dynamic_pointer_cast<VQUArtistAlbumReviewPageViewController>(built);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->artistID(), "A1");

    auto album = PeravoAlbum::initWithId(std::string("AL1"), std::string("Shore"), std::nullopt, std::nullopt, std::nullopt);
    // Checked before the call, since an unset hook could not be called.
    ASSERT_TRUE(VQUItemCardHooks::current().setReviewPageItem);
    VQUItemCardHooks::current().setReviewPageItem(page, album);
    // Compares pointers: the page holds the very album passed in, although it was built with an
    // artist ID.
    EXPECT_EQ(page->albumArtist(), album);
}

TEST_F(ArtistAlbumReviewPageTest, ALeavingPageCancelsItsRequests) {
    std::weak_ptr<VQUArtistAlbumReviewPageViewController> weak;
    {
        // The one strong reference in this test; once the block ends, only something inside the
        // request could keep the page alive.
        auto page = withIDs("A1", std::nullopt);
        weak = page;
        page->view(); // loads and asks
        // Shows that a request is really under way; without it the expiry below would prove
        // little.
        EXPECT_TRUE(page->isBusy());
    }
    EXPECT_TRUE(weak.expired()); // nothing of the request holds the page
    // Runs whatever is still queued now that the page is gone, so late work that touched it would
    // show up here.
    env_.drain();
}
