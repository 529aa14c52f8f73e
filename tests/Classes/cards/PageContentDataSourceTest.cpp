/*
 * Feeds page XML to VQFPageContentDataSource and checks the cards, page attributes and shared
 * objects that come out. The helper parse() starts the work, blocks until the completion handler
 * has run on the test's own queue, and only then lets the page be read; parsed() adds the
 * expectation of success. A page is parsed once, and a further request on it is answered with an
 * error. Card content comes from a registry that outlives a single test, so a test that registers
 * its own class puts a plain one back afterwards.
 */
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/VQFAdTracking.h"
#include "Classes/Model/VQFArrayXMLData.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/Model/VQFImageLink.h"
#include "Classes/Model/VQFItem.h"
#include "Classes/cardkinds/CardKindsInstaller.h"
#include "Classes/cardkinds/lists/VQFListCardContentDataSource.h"
#include "Classes/cards/VQFCardAppearanceDataSource.h"
#include "Classes/cards/VQFCardContentDataSource.h"
#include "Classes/cards/VQFCardContentDataSourceRegistry.h"
#include "Classes/cards/VQFDataObject.h"
#include "Classes/cards/VQFLyricsDetail.h"
#include "Classes/cards/VQFPageContentDataSource.h"
#include "Classes/cards/VQFSponsor.h"
#include "Classes/cards/VQFTutorial.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/TextBytes.h"

#include <gtest/gtest.h>

#include <future>

namespace {

using testsupport::bytes;

// A file that cannot be read gives empty data instead of failing here, so the problem shows up in
// the caller's expectations.
platform::Data fixture(const std::string& name) {
    return platform::FileManager::contentsOfFile(std::filesystem::path(VARNELLO_SOURCE_DIR) / "resources/service/pages" / name)
        .valueOr({});
}

struct Outcome {
    bool success = false;
    std::optional<platform::Error> error;
    // Has to be taken inside the handler, since isCurrent() asks about the queue that is running
    // at that moment.
    bool onQueue = false;
};

// Parses on the page's own queue and waits for the completion on a queue of the test's own.
Outcome parse(const std::shared_ptr<VQFPageContentDataSource>& page) {
    auto queue = platform::DispatchQueue::create("test.page.completion");
    std::promise<Outcome> done;
    // The handler captures done and queue by reference. That holds because get() below keeps this
    // frame alive until the handler has set the value; a second call of the handler would make
    // set_value throw.
    page->parsePageWithCompletionHandler(
        [&](bool ok, const std::optional<platform::Error>& error) {
            done.set_value({ok, error, queue->isCurrent()});
        },
        queue);
    return done.get_future().get();
}

std::shared_ptr<VQFPageContentDataSource> parsed(std::string_view xml) {
    auto page = VQFPageContentDataSource::initWithXMLData(bytes(xml));
    // EXPECT is used because ASSERT returns without a value and so does not compile in a function
    // that returns one. A failed parse is reported and the page is still handed back.
    EXPECT_TRUE(parse(page).success);
    return page;
}

std::vector<std::string> cardNames(const VQFPageContentDataSource& page) {
    std::vector<std::string> names;
    // A card without a name is listed as "?", so it still takes its place in the order being
    // compared.
    for (const auto& card : page.cardSpecifiers()) names.push_back(card->contentDataSource->cardName().value_or("?"));
    return names;
}

// Records what the shared-object broadcast tells one card, into a log all cards share.
class RecordingCard : public VQFCardContentDataSourceDelegate {
public:
    // The log is held by reference and has to outlive the card; sharing one log is what makes the
    // order between cards visible.
    RecordingCard(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void cardContentDataSourceWillUpdateSharedObjectWithKey(VQFCardContentDataSource&, const std::string& key) override {
        log_.push_back(name_ + " will " + key);
    }
    void cardContentDataSourceDidUpdateSharedObjectWithKey(VQFCardContentDataSource&, const std::string& key,
                                                           const VQFPageObject& from, const VQFPageObject& to) override {
        // An empty object and one that is not a string both read as "none", which is how the log
        // shows a key that had no value before or has none after.
        auto text = [](const VQFPageObject& o) {
            auto s = VQFPageObjectAs<std::string>(o);
            return s ? *s : std::string("none");
        };
        log_.push_back(name_ + " did " + key + " " + text(from) + "->" + text(to));
    }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

} // namespace

// Each test gets a fresh environment, as googletest builds a new fixture object for every test.
class PageContentDataSourceTest : public ::testing::Test {
protected:
    platform::TestEnvironment env_;
};

TEST_F(PageContentDataSourceTest, FixturePageBuildsCardsInOrderAndFilesTheirObjects) {
    // Comes before the parse because the parse creates the content of a card through the
    // registered classes.
    CardKindsInstaller::install(); // as the launch does: every card kind registers its content
    auto page = VQFPageContentDataSource::initWithXMLData(fixture("home.xml"));
    ASSERT_TRUE(parse(page).success);

    ASSERT_TRUE(page->pageAttributes());
    EXPECT_EQ(page->pageAttributes()->pageType(), VQFPageTypeHome);
    EXPECT_EQ(page->pageAttributes()->pageTitle(), "Varnello");
    EXPECT_EQ(page->pageAttributes()->pageLayoutId(), "home_2");
    // The unknown card between two known ones leaves no gap.
    EXPECT_EQ(cardNames(*page), (std::vector<std::string>{"search", "account", "welcome", "music_map", "settings", "top_tracks",
                                                          "home_ad", "artist_of_the_day"}));
    auto all = page->cardSpecifiers();
    // Has to stop the test on a wrong count, because the iterator arithmetic and the indexes below
    // rely on eight cards being there.
    ASSERT_EQ(all.size(), 8u);
    EXPECT_EQ(all[1]->cardType, 56u);
    // The last four: the settings link, the list, the ad and the artist.
    const decltype(all) cards(all.begin() + 4, all.end());
    EXPECT_EQ(cards[1]->cardType, 35u);
    EXPECT_EQ(cards[1]->cardTypeString, "top_track_list_card");

    auto tracks = cards[1]->contentDataSource;
    ASSERT_TRUE(tracks->sponsor());
    EXPECT_EQ(tracks->sponsor()->text(), "Brought to you by Loudhouse");
    EXPECT_EQ(tracks->cardTypeVariant(), 3u);
    EXPECT_EQ(tracks->appearanceDataSource()->cardBackgroundColorHexString(), "1a1a1a");
    // A list card's content keeps its list's items and total itself.
    auto list = std::dynamic_pointer_cast<VQFListCardContentDataSource>(tracks);
    // The cast succeeds only if the registry supplied the list content class for this card and not
    // the plain one.
    ASSERT_TRUE(list);
    // The total is the 25 the service reports, not the number of items delivered with the page,
    // which is 2.
    EXPECT_EQ(list->totalItemCount(), 25u);
    EXPECT_EQ(list->dataType(), VQFDataObjectDataTypeTracks);
    ASSERT_TRUE(list->items());
    EXPECT_EQ(list->items()->size(), 2u);
    // The list went into the content's own fields, so it is not filed a second time among the
    // local objects; the ad card below follows the same rule.
    EXPECT_TRUE(list->localObjectsKeys().empty());

    auto ad = cards[2]->contentDataSource->cardAd();
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->impressionURLStrings(), (std::vector<std::string>{"https://ads.example.net/i?ad=7"}));
    EXPECT_TRUE(cards[2]->contentDataSource->localObjectsKeys().empty());

    auto artist = VQFPageObjectAs<PeravoArtist>(cards[3]->contentDataSource->localArtist());
    ASSERT_TRUE(artist);
    // The artist element gets its token from the document around it, as the next test shows in
    // detail.
    EXPECT_EQ(artist->searchToken(), "home-token");

    // Page-level objects sit under their name, or their type without one; none reach a card.
    auto share = std::any_cast<platform::Dictionary>(page->sharedObjectForKey("share_messages"));
    EXPECT_EQ(share["global"]["text"].string(), "Listening on Varnello");
    EXPECT_EQ(share["mail"]["subject"].string(), "Listen to this");
    auto banner = VQFPageObjectAs<VQFImageLink>(page->sharedObjectForKey("page_ad"));
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->browserType(), VQFURLBrowserTypeExternal);
    // A card's local lookup does not fall back to the page. The shared lookup in the next line
    // does reach it, from the same card.
    EXPECT_FALSE(cards[0]->contentDataSource->localObjectForKey("share_messages").has_value());
    EXPECT_EQ(cards[0]->contentDataSource->sharedObjectForKey("page_ad").has_value(), true);
}

TEST_F(PageContentDataSourceTest, SearchTokenReachesOnlyDirectDataElementsWhileTheRootIsOpen) {
    // The token on the root is given to an artist that stands directly in a data_object, both in a
    // card ("a") and at page level ("top"). The artist with id 2 sits inside a list, so it gets
    // none.
    auto page = parsed(R"(<corvane search_token="tok">
        <card type="artist_header" name="a">
          <data_objects>
            <data_object name="artist"><artist id="1" name="x"/></data_object>
            <data_object name="others"><artist_list><artists><artist id="2" name="y"/></artists></artist_list></data_object>
          </data_objects>
        </card>
        <data_objects><data_object name="top"><artist id="3" name="z"/></data_object></data_objects>
      </corvane>)");
    auto card = page->cardSpecifiers().at(0)->contentDataSource;
    EXPECT_EQ(VQFPageObjectAs<PeravoArtist>(card->localArtist())->searchToken(), "tok");
    auto list = VQFPageObjectAs<VQFDataObjectList>(card->localObjectForKey("others"));
    ASSERT_TRUE(list);
    // Index 1 picks the variant alternative that holds the list's items; std::get throws if the
    // list holds the other one.
    const auto& items = std::get<1>(list->dataObjects());
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FALSE(std::dynamic_pointer_cast<PeravoArtist>(items[0])->searchToken());
    EXPECT_EQ(VQFPageObjectAs<PeravoArtist>(page->sharedObjectForKey("top"))->searchToken(), "tok");
    // By now the root element has closed, and the token is gone from the page although the two
    // artists keep their copies.
    EXPECT_FALSE(page->searchToken());
}

TEST_F(PageContentDataSourceTest, ArraysAndListsFollowTheirChildren) {
    // Each data object has its own name, so each result can be fetched by key. The cases cover
    // mixed children, an empty array, an array with attributes, videos that become an item list, a
    // list with two arrays, and an item with a child of its own.
    auto page = parsed(R"(<page><data_objects>
        <data_object name="mixed"><artists><track id="t"/><artist id="a" name="n"/></artists></data_object>
        <data_object name="empty_images"><images/></data_object>
        <data_object name="links"><external_links kind="k"><external_link title="l"/></external_links></data_object>
        <data_object name="videos"><videos><video id="v1" title="t"/></videos></data_object>
        <data_object name="list"><track_list><tracks><track id="t1"/></tracks><artists><artist id="a1" name="n"/></artists></track_list></data_object>
        <data_object name="unknown"><items><item id="i"><track id="inner"/></item></items></data_object>
      </data_objects></page>)");
    // The last recognised child decides an array's type; names need not match the array's.
    auto mixed = std::any_cast<std::vector<std::shared_ptr<platform::Archivable>>>(page->sharedObjectForKey("mixed"));
    EXPECT_EQ(mixed.size(), 2u);
    auto empty = std::any_cast<std::vector<std::shared_ptr<platform::Archivable>>>(page->sharedObjectForKey("empty_images"));
    // An array element without children still files an empty array under its name; the any_cast
    // above would throw if nothing had been stored.
    EXPECT_TRUE(empty.empty());
    auto links = std::any_cast<std::vector<std::shared_ptr<platform::Archivable>>>(page->sharedObjectForKey("links"));
    ASSERT_EQ(links.size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<PeravoExternalLink>(links[0]));
    auto videos = VQFPageObjectAs<PeravoItemList>(page->sharedObjectForKey("videos"));
    ASSERT_TRUE(videos);
    EXPECT_EQ(videos->count(), 1u);
    // A later array in a list replaces the earlier one.
    auto list = VQFPageObjectAs<VQFDataObjectList>(page->sharedObjectForKey("list"));
    // The list holds tracks first and artists second, so its type ends as artists.
    EXPECT_EQ(list->dataType(), VQFDataObjectDataTypeArtists);
    // An item reads its own children: one item, its track not taken as the array's.
    auto items = std::any_cast<std::vector<std::shared_ptr<platform::Archivable>>>(page->sharedObjectForKey("unknown"));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<VQFItem>(items[0]));
}

TEST_F(PageContentDataSourceTest, CardDataObjectsReachTheirCardWithTypesAndArrayFlags) {
    // Notes the data objects in the order they arrive and passes them on to the base class;
    // without that call localObjectsKeys() at the end would have nothing to report.
    struct Recorder : VQFCardContentDataSource {
        std::vector<std::shared_ptr<VQFDataObject>> seen;
        void setParsedDataObject(const std::shared_ptr<VQFDataObject>& d) override {
            seen.push_back(d);
            VQFCardContentDataSource::setParsedDataObject(d);
        }
    };
    // Takes over the class name that the webview card type asks the registry for, so the parse
    // builds a Recorder for the card.
    VQFCardContentDataSourceRegistry::registerClass("VQFWebViewCardContentDataSource",
                                                    [] { return std::make_shared<Recorder>(); });
    auto page = parsed(R"(<page><card type="webview" name="w"><data_objects>
        <data_object name=" a "><images x="1"><image url="u"/></images></data_object>
        <data_object type="t"><browser_content url="https://x"/></data_object>
        <data_object name="none"/>
        <data_object name="d"><dictionary><entry key="k" value="v"/><entry key="only"/></dictionary></data_object>
      </data_objects></card></page>)");
    // The registry is shared by the whole process, so a plain content is put back before the
    // checks; an ASSERT that ends the test early cannot then leave the Recorder registered.
    VQFCardContentDataSourceRegistry::registerClass("VQFWebViewCardContentDataSource",
                                                    [] { return std::make_shared<VQFCardContentDataSource>(); });
    auto recorder = std::dynamic_pointer_cast<Recorder>(page->cardSpecifiers().at(0)->contentDataSource);
    ASSERT_TRUE(recorder);
    ASSERT_EQ(recorder->seen.size(), 3u); // the empty data object is dropped
    EXPECT_TRUE(recorder->seen[0]->isArray());
    // The name is written as " a " in the XML and arrives without the blanks around it.
    EXPECT_EQ(recorder->seen[0]->name(), "a");
    EXPECT_EQ(recorder->seen[0]->dataType(), VQFDataObjectDataTypeImages);
    // Attributes of the array element itself travel with the data object, apart from those of its
    // children.
    EXPECT_EQ(recorder->seen[0]->arrayTagXMLAttributes().at("x").string(), "1");
    EXPECT_FALSE(recorder->seen[1]->isArray());
    EXPECT_EQ(recorder->seen[1]->dataType(), VQFDataObjectDataTypeBrowserContent);
    // Of the two entries only "k" is kept, because the entry "only" has no value.
    EXPECT_EQ(std::any_cast<platform::Dictionary>(recorder->seen[2]->dataObject()).size(), 1u);
    // The second object has a type, "t", but no name. It reaches the card and is still not listed
    // among the local keys, which leaves "a" and "d".
    EXPECT_EQ(recorder->localObjectsKeys(), (std::vector<std::string>{"a", "d"}));
}

TEST_F(PageContentDataSourceTest, StrayAndSecondDataElementsNeverCostTheCard) {
    // Card "one" has an artist outside any data_object and two inside one; card "two" holds
    // another card. Each of these is read past without ending the card around it.
    auto page = parsed(R"(<page>
        <card type="text_card" name="one"><artist artist_id="stray"><track id="x"/></artist>
          <data_objects><data_object name="artist"><artist artist_id="first"/><artist artist_id="second"/></data_object></data_objects>
        </card>
        <card type="text_card" name="two"><card type="text_card" name="nested"/></card>
        <card type="text_card" name="three"/>
      </page>)");
    EXPECT_EQ(cardNames(*page), (std::vector<std::string>{"one", "two", "three"}));
    auto artist = VQFPageObjectAs<PeravoArtist>(page->cardSpecifiers()[0]->contentDataSource->localArtist());
    ASSERT_TRUE(artist);
    // Of the candidates "stray", "first" and "second", the first one inside the data_object wins;
    // a later sibling does not replace it.
    EXPECT_EQ(artist->artistId(), "first");
}

// A card of a type the page cannot show is read past whole: a card inside it does not end it, so
// its data objects never become the page's.
TEST_F(PageContentDataSourceTest, ACardOfAnUnknownTypeIsReadPastWholeWhateverItHolds) {
    auto page = parsed(R"(<page>
        <card type="no_such_card" name="odd"><card type="text_card" name="inner"/>
          <data_objects><data_object name="note"><dictionary><entry key="k" value="v"/></dictionary></data_object></data_objects>
        </card>
        <card type="text_card" name="after"/>
      </page>)");
    EXPECT_EQ(cardNames(*page), (std::vector<std::string>{"after"}));
    // The dictionary named "note" would turn up here if the inner card's end had been taken for
    // the end of the odd one.
    EXPECT_TRUE(page->sharedObjectKeys().empty());
}

TEST_F(PageContentDataSourceTest, CutInsideTheThirdCardKeepsTwoAndFailsOnTheGivenQueue) {
    // The text stops inside an open data_object, so neither the third card nor the root is ever
    // closed.
    std::string xml = R"(<corvane><page type="generic"/>
        <card type="text_card" name="one"/><card type="text_card" name="two" title="2"/>
        <card type="text_card" name="three"><data_objects><data_object name="x">)";
    auto page = VQFPageContentDataSource::initWithXMLData(bytes(xml));
    Outcome outcome = parse(page);
    EXPECT_FALSE(outcome.success);
    EXPECT_TRUE(outcome.onQueue);
    ASSERT_TRUE(outcome.error);
    // The failure carries the XML parser's own domain, unlike a refused second request, which uses
    // the page's kParseErrorDomain.
    EXPECT_EQ(outcome.error->domain, platform::XMLParser::ErrorDomain);
    // A card joins the page only once it is complete, so "three" is missing, while what was
    // finished before the cut stays readable after the failure.
    EXPECT_EQ(cardNames(*page), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(page->pageAttributes()->pageType(), VQFPageTypeGeneric);
}

TEST_F(PageContentDataSourceTest, ARequestDuringOrAfterTheParseFailsAtOnceWithoutWaiting) {
    // A card kind that holds the parse until the test lets it go.
    auto gate = std::make_shared<platform::DispatchSemaphore>(0);
    struct Held : VQFCardContentDataSource {
        std::shared_ptr<platform::DispatchSemaphore> gate;
        void initWithXMLAttributes(const platform::Dictionary& a) override {
            // Runs while the parse is creating the card, which stops the parse at a known point
            // before its completion.
            gate->wait();
            VQFCardContentDataSource::initWithXMLAttributes(a);
        }
    };
    // The factory captures the gate by value, so the semaphore stays alive as long as the
    // registration does.
    VQFCardContentDataSourceRegistry::registerClass("VQFLocationCardContentDataSource", [gate] {
        auto held = std::make_shared<Held>();
        held->gate = gate;
        return held;
    });
    auto page = VQFPageContentDataSource::initWithXMLData(bytes(R"(<page><card type="location" name="held"/></page>)"));
    auto queue = platform::DispatchQueue::create("test.page.completion");
    // Both handlers refer to these promises and to the queue above by reference, so the two
    // futures are waited for before the test ends.
    std::promise<Outcome> first, second;
    page->parsePageWithCompletionHandler([&](bool ok, const auto& e) { first.set_value({ok, e, queue->isCurrent()}); }, queue);
    // The first parse is held, yet the second request returns and is answered.
    page->parsePageWithCompletionHandler([&](bool ok, const auto& e) { second.set_value({ok, e, queue->isCurrent()}); }, queue);
    // The gate is still closed here. If the second request waited for the first parse, this get()
    // would hang instead of giving an answer.
    Outcome during = second.get_future().get();
    EXPECT_FALSE(during.success);
    EXPECT_TRUE(during.onQueue);
    ASSERT_TRUE(during.error);
    EXPECT_EQ(during.error->domain, VQFPageContentDataSource::kParseErrorDomain);
    EXPECT_EQ(during.error->code, 1001);
    gate->signal();
    // Waiting for the first result comes before the page is read and before the registration is
    // replaced, so neither happens while the parse is running.
    EXPECT_TRUE(first.get_future().get().success);
    VQFCardContentDataSourceRegistry::registerClass("VQFLocationCardContentDataSource",
                                                    [] { return std::make_shared<VQFCardContentDataSource>(); });
    EXPECT_EQ(cardNames(*page), (std::vector<std::string>{"held"}));

    Outcome after = parse(page);
    EXPECT_FALSE(after.success);
    EXPECT_EQ(after.error->code, 1001);
    // The refused request leaves the result of the first parse as it was; the card is neither
    // dropped nor added twice.
    EXPECT_EQ(cardNames(*page), (std::vector<std::string>{"held"}));
}

TEST_F(PageContentDataSourceTest, SharedObjectBroadcastReachesEveryCardBeforeAndAfterInOrder) {
    auto page = parsed(
        R"(<page><card type="text_card" name="a"/><card type="text_card" name="b"/><card type="text_card" name="c"/></page>)");
    std::vector<std::string> log;
    // Keeps the recording cards owned by the test for the length of all three broadcasts.
    std::vector<std::shared_ptr<RecordingCard>> delegates;
    for (const auto& card : page->cardSpecifiers()) {
        // The name is dereferenced without a check, which relies on each card in the XML above
        // having one.
        delegates.push_back(std::make_shared<RecordingCard>(*card->contentDataSource->cardName(), log));
        card->contentDataSource->setDelegate(delegates.back());
    }
    page->setSharedObject(std::make_shared<std::string>("x"), "k");
    page->setSharedObject(std::make_shared<std::string>("y"), "k");
    // An empty object removes the key: the cards are told of a change from "y" to nothing, and the
    // lookups below find no value.
    page->setSharedObject(VQFPageObject(), "k");
    // Three changes to three cards with two calls each give 18 entries. In each round every card
    // hears "will" before the first one hears "did", so no card sees the new value while another
    // has not yet been warned.
    EXPECT_EQ(log, (std::vector<std::string>{"a will k", "b will k", "c will k", "a did k none->x", "b did k none->x",
                                             "c did k none->x", "a will k", "b will k", "c will k", "a did k x->y",
                                             "b did k x->y", "c did k x->y", "a will k", "b will k", "c will k",
                                             "a did k y->none", "b did k y->none", "c did k y->none"}));
    EXPECT_FALSE(page->sharedObjectForKey("k").has_value());
    EXPECT_FALSE(page->cardSpecifiers()[0]->contentDataSource->sharedObjectForKey("k").has_value());
}

TEST_F(PageContentDataSourceTest, AModelWithoutPageOrCardsIsEmpty) {
    // An empty root is well-formed, so the parse succeeds; the page attributes are then null, not
    // an object with default values.
    auto page = parsed("<corvane/>");
    EXPECT_FALSE(page->pageAttributes());
    EXPECT_TRUE(page->cardSpecifiers().empty());
}

TEST_F(PageContentDataSourceTest, LyricsDetailJoinsItsTextAndATutorialReadsPastItsChildren) {
    // The lyrics mix plain text, an entity, a line break and a CDATA section, which an XML parser
    // may deliver in several pieces.
    auto page = parsed(R"(<page><data_objects>
        <data_object name="lyrics"><lyrics_detail><lyrics>line one&amp;
line <![CDATA[two]]></lyrics><aligned_lyrics/></lyrics_detail></data_object>
        <data_object name="tutorial"><tutorial id="t"><track id="x"/></tutorial></data_object>
        <data_object name="after"><image_link url="u"/></data_object>
      </data_objects></page>)");
    auto lyrics = VQFPageObjectAs<VQFLyricsDetail>(page->sharedObjectForKey("lyrics"));
    ASSERT_TRUE(lyrics);
    EXPECT_EQ(lyrics->fullLyrics(), "line one&\nline two");
    // The aligned_lyrics element is empty, and its mere presence is enough to give a value.
    EXPECT_TRUE(lyrics->alignedLyrics());
    EXPECT_TRUE(VQFPageObjectAs<VQFTutorial>(page->sharedObjectForKey("tutorial")));
    // Found only if the reader came out of the tutorial at the right element; stopping at the
    // inner track would have upset what follows.
    EXPECT_TRUE(VQFPageObjectAs<VQFImageLink>(page->sharedObjectForKey("after")));
}
