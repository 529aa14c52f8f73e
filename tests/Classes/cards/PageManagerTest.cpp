/*
 * Loads a page map into the shared VQUPageManager and checks which view controller request it
 * makes for a page name and its parameters. The fixture registers a builder for each controller
 * class; it stores the request and returns a plain view controller, so the tests look at the
 * arguments and not at real pages. The builders are registered statically and refer to the
 * fixture, so they are removed when a test ends. The last test checks how a query is filled from a
 * template, without any page.
 */
#include "Classes/cards/VQFPath.h"
#include "Classes/cards/VQUPageManager.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/ViewController.h"
#include "support/TextBytes.h"

#include <gtest/gtest.h>

namespace {

using testsupport::bytes;

// Keeps the values typed, unlike a map of plain texts, so that a test can pass a number where text
// is expected.
platform::Dictionary params(std::initializer_list<std::pair<const char*, platform::Value>> pairs) {
    platform::Dictionary d;
    for (const auto& [k, v] : pairs) d[k] = v;
    return d;
}

// One page of every type, with a fetch template that shows which parameters reached the query.
const char* kMap = R"(<page_map overlayVersion="1"><pages>
  <page name="generic" type="generic" pageUpdateURL="method=g&amp;id=$id" show_banner_ad="true"/>
  <page name="list" type="list" pageUpdateURL="method=l"/>
  <page name="track" type="track" pageUpdateURL="method=never"/>
  <page name="artist" type="artist"/>
  <page name="album" type="album"/>
  <page name="home" type="home" pageUpdateURL="method=home&amp;lang=$lang"/>
  <page name="custom" type="custom_list_page" pageUpdateURL="method=c" doServerUpdate="false"/>
  <page name="chart" type="chart_list_page" pageUpdateURL="method=chart" doServerUpdate="false"/>
  <page name="commands" type="commands_page"/>
  <page name="review" type="album_review_page"/>
  <page name="results" type="quillonet_results_page" pageUpdateURL="method=r"/>
  <page name="notitle" type="linear_no_title" pageUpdateURL="method=n"/>
  <page name="mic" type="linear_with_scroll_title_bar" pageUpdateURL="method=m"/>
  <page name="search" type="text_search_results_page" pageUpdateURL="method=s"/>
  <page name="searchlist" type="text_search_results_list_page" pageUpdateURL="method=sl" show_banner_ad="true"/>
  <page name="custom_page" type="generic"/>
  <page name="broken" type="nonsense"/>
</pages></page_map>)";

} // namespace

class PageManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager_ = VQUPageManager::sharedPageManager();
        // Replaces the pages of the shared manager. A failure here skips the test body, while
        // TearDown still runs.
        ASSERT_TRUE(manager_->updatePageMapImmediatelyWithPageMapXML(bytes(kMap)));
        // Types run from 1 up to and including kVQFPageTypeLast, and each must have a class name,
        // since the optional is dereferenced unchecked. Types that share a controller class
        // register the same builder again under the same name.
        for (VQFPageType type = 1; type <= kVQFPageTypeLast; ++type) {
            auto name = *VQUPageManager::controllerClassNameWithPageType(type);
            // The request is copied, so it can be examined after the manager's call has returned.
            VQUPageManager::registerPageBuilder(name, [this](const VQUPageRequest& request) {
                requests_.push_back(request);
                return std::make_shared<platform::ViewController>();
            });
        }
    }
    void TearDown() override {
        for (VQFPageType type = 1; type <= kVQFPageTypeLast; ++type)
            VQUPageManager::registerPageBuilder(*VQUPageManager::controllerClassNameWithPageType(type), nullptr);
    }

    platform::TestEnvironment env_;
    std::shared_ptr<VQUPageManager> manager_;
    std::vector<VQUPageRequest> requests_;
};

// Runs one row per page through the manager and compares the recorded request with it. Fields that
// matter to only a few types are checked by the row's own function.
TEST_F(PageManagerTest, EveryPageTypeReachesItsBuilderWithItsArguments) {
    const std::string generic = "initWithPageTemplatePath:pageFetchURL:pageName:shouldDoServerUpdate:showBannerAd:";
    struct Case {
        const char* page;
        platform::Dictionary parameters;
        const char* controller;
        std::string initializer;
        // Empty where no query is handed over, even if the map has one: "track" and "results" have
        // "method=never" and "method=r" there. For "home" the pair lang=$lang falls away because
        // no lang is given, which leaves "method=home".
        std::optional<std::string> fetch;
        // Not always the name in the map: "custom" with request_page_name "top" gives "list_top",
        // "chart" with chart_type "pop" gives "chart_pop", and "searchlist" takes "rp" as it is.
        // The "search" page keeps its own name although it is asked for as "asked".
        std::optional<std::string> pageName;
        // The map's doServerUpdate="false" on "custom" and "chart" does not lower this. The
        // parameter "false" for "searchlist" does, while the empty parameter for "custom" leaves
        // it true.
        bool update;
        bool banner;
        // The name used for logging can differ from pageName: "custom_page" asked for as "deep" is
        // logged as "deep", and "chart" is logged without the "_pop" its pageName has.
        std::string identity;
        std::function<void(const VQUPageRequest&)> more;
    };
    const Case cases[] = {
        {"generic",
         params({{"id", platform::Value("7")}}),
         "VQUGenericPageViewController",
         generic,
         "method=g&id=7",
         "generic",
         true,
         true,
         "generic",
         {}},
        {"list", {}, "VQUGenericPageViewController", generic, "method=l", "list", true, false, "list", {}},
        {"track", params({{"track_id", platform::Value("T1")}}), "VQUTrackPageViewController", "initWithTrackID:", std::nullopt,
         "track", true, false, "track", [](const VQUPageRequest& r) { EXPECT_EQ(r.trackID, "T1"); }},
        {"artist",
         params({{"artist_id", platform::Value("A1")},
                 {"name", platform::Value("N")},
                 {"primary_image", platform::Value(std::int64_t(3))}}),
         "VQUArtistPageViewController", "initWithArtistID:name:primaryImage:", std::nullopt, "artist", true, false, "artist",
         [](const VQUPageRequest& r) {
             EXPECT_EQ(r.artistID, "A1");
             EXPECT_EQ(r.name, "N");
             // The parameter is the number 3; it is ignored and the page is still built, because
             // the image is optional, unlike the artist's identifier.
             EXPECT_FALSE(r.primaryImage); // not a text
         }},
        {"album",
         params({{"album_id", platform::Value("B1")},
                 {"album_name", platform::Value("Al")},
                 {"artist_name", platform::Value("Ar")}}),
         "VQUAlbumPageViewController", "initWithAlbumID:name:artistName:primaryImage:", std::nullopt, "album", true, false,
         "album",
         [](const VQUPageRequest& r) {
             EXPECT_EQ(r.albumID, "B1");
             EXPECT_EQ(r.albumName, "Al");
             EXPECT_EQ(r.artistName, "Ar");
         }},
        {"home",
         {},
         "VQUHomePageViewController",
         "initWithPageTemplatePath:pageFetchURL:",
         "method=home",
         "home",
         true,
         false,
         "home",
         {}},
        {"custom",
         params({{"default_card_type", platform::Value("top_track_list_card")},
                 {"default_card_subtitle_max_lines", platform::Value("3")},
                 {"page_title", platform::Value("Top")},
                 {"request_page_name", platform::Value("top")},
                 {"doServerUpdate", platform::Value("")}}),
         "VQUCustomListPageViewController", "initWithPageTemplatePath:pageFetchURL:pageName:", "method=c", "list_top", true,
         false, "top",
         [](const VQUPageRequest& r) {
             EXPECT_EQ(r.defaultCardType, "top_track_list_card");
             // No parameter sets the minimum, so this is the default, while the maximum is read
             // from the text "3".
             EXPECT_EQ(r.defaultCardSubtitleMinLines, 1);
             EXPECT_EQ(r.defaultCardSubtitleMaxLines, 3);
             EXPECT_EQ(r.title, "Top");
         }},
        {"chart",
         params({{"chart_type", platform::Value("pop")},
                 {"show_buy", platform::Value("no")},
                 {"active_genre", platform::Value("rock")}}),
         "VQUChartDetailListPageViewController", generic, "method=chart", "chart_pop", true, false, "chart",
         [](const VQUPageRequest& r) {
             // The text "no" counts as false.
             EXPECT_FALSE(r.showBuy);
             EXPECT_EQ(r.initiallySelectedGenre, "rock");
         }},
        {"commands", {}, "VQUQuilloCommandsPageViewController", "init", std::nullopt, "commands", true, false, "commands", {}},
        {"review", params({{"artist_id", platform::Value("A")}, {"album_id", platform::Value("B")}}),
         "VQUArtistAlbumReviewPageViewController", "init", std::nullopt, "review", true, false, "review",
         [](const VQUPageRequest& r) {
             EXPECT_EQ(r.artistID, "A");
             EXPECT_EQ(r.albumID, "B");
         }},
        {"results", {}, "VQUGenericPageViewController", generic, std::nullopt, "results", true, false, "results", {}},
        {"notitle", {}, "VQUGenericNoTitlePageViewController", generic, "method=n", "notitle", true, false, "notitle", {}},
        {"mic", {}, "VQUGenericWithMicrophonePageViewController", generic, "method=m", "mic", true, false, "mic", {}},
        {"search",
         params({{"request_page_name", platform::Value("asked")}}),
         "VQUSearchTextPageViewController",
         generic,
         "method=s",
         "search",
         true,
         false,
         "asked",
         {}},
        {"searchlist",
         params({{"request_page_name", platform::Value("rp")},
                 {"doServerUpdate", platform::Value("false")},
                 {"list_update_url", platform::Value("method=more")},
                 {"page_title", platform::Value("T")}}),
         "VQUSearchTextPageViewController", generic, "method=sl", "rp", false, true, "rp",
         [](const VQUPageRequest& r) {
             EXPECT_EQ(r.listUpdateURL, "method=more");
             EXPECT_EQ(r.title, "T");
         }},
        {"custom_page",
         params({{"request_page_name", platform::Value("deep")}}),
         "VQUGenericPageViewController",
         generic,
         std::nullopt,
         "custom_page",
         true,
         false,
         "deep",
         {}},
    };
    for (const Case& c : cases) {
        // Names the page in any failure message of this round, since all rounds share the same
        // expectations.
        SCOPED_TRACE(c.page);
        // Cleared for each round, so the count of one below also shows that a single call builds a
        // single controller.
        requests_.clear();
        auto controller = manager_->pageViewControllerFromPageMapWithPageName(c.page, c.parameters);
        ASSERT_TRUE(controller);
        ASSERT_EQ(requests_.size(), 1u);
        // Refers into the vector, so it holds only until the next round clears it.
        const VQUPageRequest& r = requests_[0];
        EXPECT_EQ(r.controllerClassName, c.controller);
        EXPECT_EQ(r.initializer, c.initializer);
        EXPECT_EQ(r.fetchURL, c.fetch);
        EXPECT_EQ(r.pageName, c.pageName);
        EXPECT_EQ(r.shouldDoServerUpdate, c.update);
        EXPECT_EQ(r.showBannerAd, c.banner);
        // The template file is named after the page in the map, not after the request's pageName:
        // "chart" uses chart.xml although its pageName is "chart_pop".
        EXPECT_EQ(r.templatePath, (VQFPath::pathForPageMapCurrentDirectory() / (std::string(c.page) + ".xml")).string());
        EXPECT_EQ(logGAEventPageIdentity(*controller), c.identity);
        // The test for an empty function is needed, as calling one throws std::bad_function_call.
        if (c.more) c.more(r);
    }
}

TEST_F(PageManagerTest, MissingNamesTypesIdentifiersAndBuildersGiveNothing) {
    // Covers in turn a name the map lacks, a type that is not known, and required identifiers that
    // are missing or, for the second track call, given as a number instead of text.
    EXPECT_FALSE(manager_->pageViewControllerFromPageMapWithPageName("nowhere", {}));
    EXPECT_FALSE(manager_->pageViewControllerFromPageMapWithPageName("broken", {}));
    EXPECT_FALSE(manager_->pageViewControllerFromPageMapWithPageName("track", {}));
    EXPECT_FALSE(
        manager_->pageViewControllerFromPageMapWithPageName("track", params({{"track_id", platform::Value(std::int64_t(5))}})));
    EXPECT_FALSE(manager_->pageViewControllerFromPageMapWithPageName("artist", {}));
    EXPECT_FALSE(manager_->pageViewControllerFromPageMapWithPageName("album", {}));
    // Removes one builder only, so "home" is a valid page with nobody to build it.
    VQUPageManager::registerPageBuilder("VQUHomePageViewController", nullptr);
    EXPECT_FALSE(manager_->pageViewControllerFromPageMapWithPageName("home", {}));
    // The refusals came before any builder was called, not from a builder that returned null.
    EXPECT_TRUE(requests_.empty());
    EXPECT_FALSE(manager_->pageFetchURLWithPageName("nowhere", {}));
}

// Calls the static function that fills a template, so neither the page map nor a builder plays a
// part in the results.
TEST_F(PageManagerTest, FetchQueriesFillEncodeAndAppend) {
    struct Case {
        // An absent template stays absent in the result, which is different from an empty one:
        // that can still be filled by the extras.
        std::optional<std::string> templateURL;
        platform::Dictionary parameters;
        std::optional<std::string> query;
    };
    // In the first case "A 1&x" is encoded as "A%201%26x", the pair n=$count falls away because
    // count is not given, the bare $more becomes the pair "sort=new", and the extras come last.
    // Anything up to a question mark is cut off, as "pages/list?" shows. A number such as 4 counts
    // as not given, and empty pairs are dropped. "d=e=f" is split at its first equals sign, so the
    // second becomes %3D. The letter é is encoded as its two UTF-8 bytes, while ~ . _ and - stay
    // as they are.
    const Case cases[] = {
        {"method=getArtist&artist_id=$artist_id&n=$count&$more",
         params({{"artist_id", platform::Value("A 1&x")},
                 {"more", platform::Value("sort=new")},
                 {"extra_update_url_params", platform::Value("&lang=fr")}}),
         "method=getArtist&artist_id=A%201%26x&sort=new&lang=fr"},
        {"method=getPage&id=$track_id&lang=en", params({{"track_id", platform::Value("T1")}}), "method=getPage&id=T1&lang=en"},
        {"method=getPage&id=$track_id&lang=en", {}, "method=getPage&lang=en"},
        {"pages/list?method=x&$extra", params({{"extra", platform::Value("a=b")}}), "method=x&a=b"},
        {"method=x&id=$id", params({{"id", platform::Value(std::int64_t(4))}}), "method=x"},
        {"method=x", params({{"extra_update_url_params", platform::Value("&foo=1")}}), "method=x&foo=1"},
        {"method=x", params({{"extra_update_url_params", platform::Value("foo=1")}}), "method=x&foo=1"},
        {"", params({{"extra_update_url_params", platform::Value("&foo=1")}}), "foo=1"},
        {std::nullopt, {}, std::nullopt},
        {"id=$id", params({{"extra_update_url_params", platform::Value("x=1")}}), "&x=1"},
        // Pairs a bare key or the extras add are encoded name by name, value by value.
        {"method=x&$more", params({{"more", platform::Value("a b=c&d=e=f&&g")}}), "method=x&a%20b=c&d=e%3Df&g"},
        {"method=x&&keep&", {}, "method=x&keep"},
        {"q=$q", params({{"q", platform::Value("é/?#~._-")}}), "q=%C3%A9%2F%3F%23~._-"},
    };
    // Prints the template with a failure, or "none" when there is no template, so the failing case
    // can be told from the others.
    for (const Case& c : cases)
        EXPECT_EQ(VQUPageManager::pageFetchURLWithTemplateURL(c.templateURL, c.parameters), c.query)
            << c.templateURL.value_or("none");
}
