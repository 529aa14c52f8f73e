/*
 * Drives the playlist card and the playlist collection card end to end: a test scripts a fake
 * player service, opens a page built from literal card XML, and reads the card back through its
 * data source, delegate and row handlers. The service has to be installed and scripted before the
 * page opens, because the first load runs while the page is loading. Answers the service holds
 * back let a test look at a card between request and reply; after releasing one, it settles the
 * environment before reading rows and titles. The first few tests need no page and check ID
 * parsing, texts and row layout alone.
 */
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQFQuilloCommand.h"
#include "Classes/cardkinds/lists/VQUMoreItemsCardRow.h"
#include "Classes/cardkinds/playlist/VQFPlaylistCardContentDataSource.h"
#include "Classes/cardkinds/playlist/VQFPlaylistCollectionCardContentDataSource.h"
#include "Classes/cardkinds/playlist/VQUPlaylistCardController.h"
#include "Classes/cardkinds/playlist/VQUPlaylistCollectionCardController.h"
#include "Classes/cardkinds/playlist/VQUPlaylistLargeTitleSubtitleLeftImageCardRow.h"
#include "Classes/cards/ServiceCardPage.h"
#include "Classes/cards/VQUCardTableViewInternalTableView.h"
#include "Classes/cards/VQUCardTitleConfiguration.h"
#include "Classes/cards/VQUPageManager.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/playerscreens/buttons/VQDPlayerPlayPauseButton.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQULocalizedString.h"
#include "PlayerSDK/VQDGenericPlaylist.h"
#include "PlayerSDK/VQDPlayerPlaylist.h"
#include "PlayerSDK/VQDReverseLookupIDsGrabberOperation.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "support/PlayerFakes.h"

#include <thread>

namespace {

using testsupport::FakeStreamingTrack;

// A playlist of a service, as the streaming service's and the library's playlists look to cards.
class FakePlaylist : public VQDPlayerPlaylist {
public:
    // The item count is given here and is independent of what the service later delivers as items,
    // so a playlist can claim tracks that are never loaded, or claim none and count as empty.
    FakePlaylist(std::int64_t type, std::optional<std::string> name, std::optional<std::string> uri, std::int64_t count)
        : VQDPlayerPlaylist(std::make_shared<int>(0), type), name_(std::move(name)), uri_(std::move(uri)), count_(count) {}
    std::optional<std::string> name() const override { return name_; }
    std::optional<std::string> uriString() const override { return uri_; }
    std::int64_t itemCount() const override { return count_; }

private:
    std::optional<std::string> name_, uri_;
    std::int64_t count_;
};

// A service with playlists whose answers the test scripts; further pages and, when asked, the
// items wait for the test.
class FakePlaylistService : public testsupport::FakeService {
public:
    using FakeService::FakeService;

    // Answers before returning. A playlist registered under the exact URI wins over the general
    // byURI answer; with neither set the completion gets a null playlist, which is how a test
    // scripts a failed load.
    void loadPlaylistWithURI(const std::string& uri, PlaylistCompletion completion) override {
        askedURIs.push_back(uri);
        const auto own = byOwnURI.find(uri);
        completion(own != byOwnURI.end() ? own->second : byURI);
    }
    // Gives the same items whichever playlist is asked for. While holdItems is set the completion
    // is parked instead, and a second load replaces the parked one, so the test has to release an
    // answer before it causes another load if it wants both.
    void loadPlaylistItems(const VQDPlayerPlaylist&, VQDPlaylist::LoadCompletion completion) override {
        ++itemLoads;
        if (holdItems)
            heldItems = std::move(completion);
        else
            completion(items, total, std::nullopt);
    }
    // Answers at once from the three first-page fields as they stand at the call, so changing them
    // affects the next card opened and not one already showing.
    void loadPlaylists(std::int64_t limit, PlaylistsCompletion completion) override {
        limits.push_back(limit);
        completion(firstContinuation, firstPage, firstTotal);
    }
    // Never answers by itself: the size of the list counts the requests made, and the test
    // completes each by its index.
    void loadMorePlaylists(Collection, MorePlaylistsCompletion completion) override { more.push_back(std::move(completion)); }

    std::shared_ptr<VQDPlayerPlaylist> byURI;
    std::map<std::string, std::shared_ptr<VQDPlayerPlaylist>> byOwnURI;
    std::vector<std::string> askedURIs;
    VQDPlaylist::Items items;
    // Playing time of the whole list in seconds; left unset, the service reports no total.
    std::optional<double> total;
    bool holdItems = false;
    VQDPlaylist::LoadCompletion heldItems;
    int itemLoads = 0;
    Collection firstContinuation;
    std::optional<Playlists> firstPage;
    std::optional<std::int64_t> firstTotal;
    std::vector<std::int64_t> limits;
    std::vector<MorePlaylistsCompletion> more;
};

// The maker hands out one shared instance, so the object the test scripts is the one the cards
// talk to, and its recorded requests can be read back through the returned pointer.
std::shared_ptr<FakePlaylistService> installService(std::int64_t type) {
    auto service = std::make_shared<FakePlaylistService>(type);
    VQDPlayerCoordinator::setPlayerServiceMaker(type, [service] { return service; });
    return service;
}

// Positions found in known get that ID and the others a generated one: with {0: harbour, 11:
// crowns}, item 0 is harbour, item 1 is "spotify:track:n1" and item 11 is crowns. Tests use the
// chosen IDs for tracks the local service can match and the generated ones for tracks it cannot.
VQDPlaylist::Items streamingItems(std::size_t count, const std::map<std::size_t, std::string>& known) {
    VQDPlaylist::Items items;
    for (std::size_t i = 0; i < count; ++i) {
        auto found = known.find(i);
        const std::string id = found != known.end() ? found->second : "spotify:track:n" + std::to_string(i);
        items.push_back(
            std::make_shared<VQDPlaylistItem>(VQDPlayerServiceTypeSpotify, std::make_shared<FakeStreamingTrack>(id), false));
    }
    return items;
}

// The range is half open, so (0, 25) followed by (25, 40) gives 40 different playlists, and equal
// bounds give an empty page. The item count of 3 keeps these playlists from being refused as empty
// when tapped.
VQDPlayerService::Playlists streamingPlaylists(std::size_t from, std::size_t to) {
    VQDPlayerService::Playlists playlists;
    for (std::size_t i = from; i < to; ++i)
        playlists.push_back(std::make_shared<FakePlaylist>(VQDPlayerServiceTypeSpotify, "List " + std::to_string(i),
                                                           "spotify:user:alice:playlist:p" + std::to_string(i), 3));
    return playlists;
}

// Tests compare the whole list, so an unexpected second alert fails them as surely as an absent
// one.
std::vector<std::string> alertMessages() {
    std::vector<std::string> messages;
    for (const auto& alert : platform::AlertView::visibleAlerts()) messages.push_back(alert->message());
    return messages;
}

// A playlist page of the local service: the card's element as given, and the page's data (the
// playlist a collection card hands over) set before it loads.
class PlaylistCardPage : public ServiceCardPage {
protected:
    PlaylistCardPage() {
        const auto port = service_.port();
        // Points server requests at the local service's port. It has to be stored before a page
        // opens, since track matching is answered from there.
        platform::UserDefaults::standardUserDefaults().setObject(platform::Value("http://127.0.0.1:" + std::to_string(port)),
                                                                 VQServerHosts::kAPIBaseURLKey);
        VQDPlayerPlayPauseButton::installMaker(); // as the launch does: rows get their play buttons
    }
    // Without settling, until the card shows: for a card that waits for held items.
    void openCard(const std::string& card, const std::map<std::string, VQFPageObject>& data = {}, bool settled = true) {
        // Each call replaces the page, navigation controller and window, so a card obtained before
        // a second call belongs to the earlier page and has to be looked up again.
        page_ = std::make_shared<VQUGenericPageViewController>("", "method=getPage&page=playlist_detail_page",
                                                               "playlist_detail_page");
        page_->setOverrideFetchedXMLWith("<corvane><page type=\"generic\"/>" + card + "</corvane>");
        // Page data goes in before the window shows the page, because a card that takes its
        // playlist from the page reads it while loading.
        for (const auto& [key, object] : data) page_->setPageData(object, key);
        navigation_ = platform::NavigationController::withRootViewController(page_);
        window_ = std::make_shared<platform::Window>(platform::Rect{0, 0, 375, 667});
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        if (settled) {
            settle();
            return;
        }
        // Waits for a card named "playlist" and no other name, so unsettled opening works only for
        // elements with that name. Layout is forced on every pass to move the page's loading
        // along. A failed assertion here leaves only this helper, which is why callers check the
        // card again.
        ASSERT_TRUE(env_.runUntil([this] {
            window_->layoutIfNeeded();
            return page_->pageController()->cardControllerWithCardName("playlist") != nullptr;
        }));
        env_.drain();
    }
    VQUCardTableView& table() { return *page_->pageController()->cardTableView(); }
    // Fills a new configuration through the card's delegate on each call, so the result is the
    // card's state now and not what the table last drew.
    VQUCardTitleConfiguration title(VQUCardController& card) {
        VQUCardTitleConfiguration configuration;
        card.cardDelegate()->cardTableViewConfigureCardTitle(table(), configuration, card.cardIdentifier());
        return configuration;
    }
    // Counts what the data source reports for section 0, including a load-more row: 25 playlists
    // with more to come read as 26.
    long rows(VQUCardController& card) {
        return card.cardDataSource()->cardTableViewNumberOfRowsInSection(table(), 0, std::nullopt, card.cardIdentifier());
    }
    // Calls the selection handler directly with no row view, so the row need not be on screen.
    void tap(VQUCardController& card, long row) {
        card.base_cardTableViewDidSelectCardRowInSection(table(), 0, row, nullptr, card.cardIdentifier());
    }
};

// The two words of playlist_id are a user and a playlist, which the card turns into
// spotify:user:alice:playlist:mix before asking the service.
const char* const kStreamingCard =
    R"(<card type="playlist_card" name="playlist" music_source_id="spotify" playlist_id="alice mix"/>)";
// Has no playlist_id, so the card depends on a playlist in the page's data.
const char* const kLibraryCard = R"(<card type="playlist_card" name="playlist" music_source_id="library"/>)";

} // namespace

// An ID counts only when one space splits it into exactly two non-empty words. "alice mix" becomes
// a URI; one word, three words, or a space at either end gives no ID, yet the service type is
// still read. Service names match whatever their case, as "Spotify" and "LIBRARY" show.
TEST(PlaylistCardContent, ReadsTheServiceAndAStreamingPlaylistIDOfTwoWords) {
    const std::pair<const char*, std::optional<std::string>> ids[] = {{"alice mix", "spotify:user:alice:playlist:mix"},
                                                                      {"one", std::nullopt},
                                                                      {"a b c", std::nullopt},
                                                                      {"a ", std::nullopt},
                                                                      {" b", std::nullopt}};
    for (const auto& [id, uri] : ids) {
        SCOPED_TRACE(id);
        VQFPlaylistCardContentDataSource content;
        content.initWithXMLAttributes({{"music_source_id", platform::Value("Spotify")}, {"playlist_id", platform::Value(id)}});
        EXPECT_EQ(content.playlistID(), uri);
        EXPECT_EQ(content.playerType(), VQDPlayerServiceTypeSpotify);
    }
    VQFPlaylistCollectionCardContentDataSource collection;
    collection.initWithXMLAttributes({{"music_source_id", platform::Value("LIBRARY")}, {"title", platform::Value("Mine")}});
    EXPECT_EQ(collection.playerType(), VQDPlayerServiceTypeLibrary);
    EXPECT_EQ(collection.title(), "Mine");
    // Reuses the data source on purpose: an unknown service has to clear the type left by the
    // previous attributes, not keep Library.
    collection.initWithXMLAttributes({{"music_source_id", platform::Value("radio")}});
    EXPECT_EQ(collection.playerType(), std::nullopt);
}

TEST(PlaylistCardTexts, SummaryAssistantIDAndServiceNames) {
    platform::TestEnvironment env;
    // Durations are cut down to whole minutes: 59 s gives 0 min, and 7384 s is 2 hr with 184 s
    // over, so 3 min. Hours appear from 3600 s on. With no tracks the duration is dropped even
    // though 700 s were given.
    const std::tuple<std::size_t, std::int64_t, std::string> summaries[] = {
        {1, 59, "1 track, 0 min"}, {25, 3600, "25 tracks, 1 hr 0 min"}, {0, 700, "0 tracks"}, {3, 7384, "3 tracks, 2 hr 3 min"}};
    for (const auto& [count, seconds, text] : summaries) EXPECT_EQ(VQUPlaylistCardController::summaryText(count, seconds), text);

    // The reverse of the card's ID parsing: user and playlist are joined by a space. A URI lacking
    // either part has no such ID, so "spotify:playlist:mix" and "spotify:user:alice" both give
    // nothing.
    EXPECT_EQ(VQUPlaylistCardController::quilloPlaylistIDFromURI("spotify:user:alice:playlist:mix"), "alice mix");
    EXPECT_EQ(VQUPlaylistCardController::quilloPlaylistIDFromURI("spotify:playlist:mix"), std::nullopt);
    EXPECT_EQ(VQUPlaylistCardController::quilloPlaylistIDFromURI("spotify:user:alice"), std::nullopt);
    const std::vector<std::string> names{"Preview", "", "YouTube", "Query", "Spotify", "Apple Music"};
    // Types count from 1 and the vector from 0, hence type - 1: type 5 is checked against
    // names[4], "Spotify".
    for (std::int64_t type = 1; type <= 6; ++type)
        EXPECT_EQ(VQUPlaylistCardController::quilloServiceName(type), names[std::size_t(type - 1)]);
}

TEST(PlaylistCardRow, KeepsItsOwnLayout) {
    platform::TestEnvironment env;
    auto row = VQUCardRow::create<VQUPlaylistLargeTitleSubtitleLeftImageCardRow>("playlist");
    // The three setters are called with values that differ from the row's own, and the reads below
    // show that none of them took effect.
    row->setImageViewSize({20, 20});
    row->setHorizontalSpacing({1, 1});
    row->setCardRowElementsOrder({1, 0});
    EXPECT_EQ(row->imageViewSize(), (platform::Size{70, 70}));
    EXPECT_EQ(row->horizontalSpacing(), (VQUImageTitleSubtitleAccessoryViewCardRow::Spacing{10, 9, 9, 12}));
    EXPECT_EQ(row->cardRowElementsOrder(), (VQUImageTitleSubtitleAccessoryViewCardRow::Order{0, 1, 2}));
    // Layout has to use the fixed numbers too: the image starts at x 10, the first spacing value,
    // and stays 70 wide.
    row->setFrame({0, 0, 375, 92});
    row->layoutSubviews();
    EXPECT_EQ(row->imageView()->frame().x(), 10);
    EXPECT_EQ(row->imageView()->frame().width(), 70);
}

TEST_F(PlaylistCardPage, AStreamingPlaylistLoadsByItsURIAndItsTracksAreMatchedTenAtATime) {
    auto streaming = installService(VQDPlayerServiceTypeSpotify);
    streaming->byURI =
        std::make_shared<FakePlaylist>(VQDPlayerServiceTypeSpotify, "Mix Tape", "spotify:user:alice:playlist:mix", 23);
    streaming->items = streamingItems(23, {{0, "spotify:track:harbour"}, {11, "spotify:track:crowns"}});
    streaming->total = 3600;
    // Holding the items opens a gap in which the playlist is known but its tracks are not, so the
    // waiting title can be checked.
    streaming->holdItems = true;
    openCard(kStreamingCard, {}, false);
    auto card = this->card<VQUPlaylistCardController>("playlist");
    ASSERT_TRUE(card);
    EXPECT_EQ(streaming->askedURIs, (std::vector<std::string>{"spotify:user:alice:playlist:mix"}));
    EXPECT_EQ(title(*card).accessoryType(), 3u); // waiting for the items
    // The name comes with the playlist itself, so it shows before any item has arrived.
    EXPECT_EQ(title(*card).titleText(), "Mix Tape");

    // The lookup operations are created during this call, so they are read before settling, which
    // would let them finish and leave the list.
    streaming->heldItems(streaming->items, streaming->total, std::nullopt);
    std::vector<std::size_t> sizes;
    for (const auto& operation : card->reverseLookupIDsOperations()) {
        sizes.push_back(operation->ids().size());
        EXPECT_EQ(operation->idType(), "spotify");
    }
    // 23 items in batches of at most ten: 10, 10 and a last one of 3.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{10, 10, 3}));
    settle();
    // Finished operations leave the list, so an empty list means all the batches have been
    // answered. The settle after it lets the table take in the matched tracks.
    ASSERT_TRUE(env_.runUntil([&] { return card->reverseLookupIDsOperations().empty(); }));
    settle();

    EXPECT_EQ(rows(*card), 23);
    EXPECT_EQ(title(*card).subtitleText(), "23 tracks, 1 hr 0 min");
    EXPECT_NE(title(*card).accessoryType(), 3u);
    const auto& items = *card->loadedPlaylistItems();
    // Items 0 and 11 lie in different batches, so this also proves that a reply is put back at the
    // right place in the whole list and not at its place within the batch.
    for (std::size_t i : {0u, 11u}) {
        auto track = VQDPlayerItemTrack(items[i]->item());
        ASSERT_TRUE(track) << i;
        EXPECT_EQ(track->trackId(), i == 0 ? "200100" : "200200");
        EXPECT_TRUE(items[i]->ignoreItemType());
    }
    // An unmatched item keeps its streaming track: it yields no track of the server's and its
    // ignoreItemType flag stays off.
    EXPECT_FALSE(VQDPlayerItemTrack(items[2]->item()));
    EXPECT_FALSE(items[2]->ignoreItemType());

    const platform::Dictionary ids{{"MusicService", platform::Value(platform::Dictionary{{"Name", platform::Value("Spotify")}})},
                                   {"ID", platform::Value("alice mix")}};
    EXPECT_EQ(card->quilloPlaylistIDs(), ids);
    // The page gives the same context as its card, with the ID in the two-word form and not as a
    // URI.
    EXPECT_EQ(quilloPlaylistIDs(*page_), ids);

    // A track without a match cannot be opened, so the tap only alerts. The single entry in
    // opened_ after the next tap shows that this one opened nothing.
    tap(*card, 2);
    EXPECT_EQ(alertMessages(), (std::vector<std::string>{VQULocalizedString::reverseLookupTrackUnavailable()}));
    tap(*card, 0);
    EXPECT_EQ(opened_, (std::vector<std::string>{"200100"}));
}

// The page answers the assistant with its first playlist card's context, whichever card bound
// last, and with the next one's once the first has gone.
TEST_F(PlaylistCardPage, ThePageSpeaksForItsFirstPlaylistUntilThatCardStops) {
    auto streaming = installService(VQDPlayerServiceTypeSpotify);
    // Two cards of one service need different answers, so each playlist is registered under its
    // own URI instead of through byURI.
    for (const char* uri : {"spotify:user:alice:playlist:mix", "spotify:user:bob:playlist:rock"})
        streaming->byOwnURI[uri] = std::make_shared<FakePlaylist>(VQDPlayerServiceTypeSpotify, "List", uri, 0);
    openCard(std::string(kStreamingCard) +
             R"(<card type="playlist_card" name="second" music_source_id="spotify" playlist_id="bob rock"/>)");
    // Turns an absent context into a plain mismatch in the comparisons below instead of an access
    // to an empty optional.
    const auto idOf = [](const std::optional<platform::Dictionary>& ids) { return ids ? ids->at("ID").string() : std::string(); };
    auto first = card<VQUPlaylistCardController>("playlist");
    auto second = card<VQUPlaylistCardController>("second");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(idOf(second->quilloPlaylistIDs()), "bob rock");
    EXPECT_EQ(idOf(page_->quilloPlaylistIDs()), "alice mix");
    EXPECT_EQ(idOf(quilloPlaylistIDs(*page_)), "alice mix");
    // Stopping the first card withdraws its context, and the page then falls back to the second
    // card without that card loading again.
    first->stopCard();
    EXPECT_EQ(idOf(quilloPlaylistIDs(*page_)), "bob rock");
}

// Nothing loads: the spinner stops on an empty list and the user is told once.
TEST_F(PlaylistCardPage, APlaylistThatCannotLoadStopsWaitingAndAlertsOnce) {
    // No playlist is scripted, so the service answers the card's request with null.
    auto streaming = installService(VQDPlayerServiceTypeSpotify);
    openCard(kStreamingCard);
    auto card = this->card<VQUPlaylistCardController>("playlist");
    ASSERT_TRUE(card);
    EXPECT_EQ(rows(*card), 0);
    EXPECT_NE(title(*card).accessoryType(), 3u);
    EXPECT_EQ(title(*card).subtitleText(), "0 tracks");
    card->stopCard();
    card->startCard();
    settle();
    // Two requests show that the restarted card did ask, and fail, again; the single alert is
    // therefore not due to a skipped load.
    EXPECT_EQ(streaming->askedURIs.size(), 2u);
    EXPECT_EQ(alertMessages(), (std::vector<std::string>{VQULocalizedString::playlistRetrievalError()}));
    EXPECT_EQ(card->quilloPlaylistIDs(), std::nullopt);
}

// The assistant's play command plays the items when they arrive, once.
TEST_F(PlaylistCardPage, ThePlayCommandPlaysTheNextArrivalOnly) {
    // The general fakes go in first, so the scripted service is the last maker set for its type.
    testsupport::FakeServices::install();
    auto streaming = installService(VQDPlayerServiceTypeSpotify);
    streaming->byURI = std::make_shared<FakePlaylist>(VQDPlayerServiceTypeSpotify, "Mix", "spotify:user:alice:playlist:mix", 4);
    streaming->items = streamingItems(4, {});
    streaming->holdItems = true;
    openCard(kStreamingCard, {}, false);
    auto card = this->card<VQUPlaylistCardController>("playlist");
    ASSERT_TRUE(card);

    std::vector<bool> answers;
    auto record = [&answers](bool handled) { answers.push_back(handled); };
    // Pause is refused and Play accepted, and both answers come at once, while the items are still
    // held: accepting Play means remembering it, not having started it.
    card->executeQuilloCommand(*VQFQuilloCommand::initWithQueryParameters({{"name", "DoPlayerCommand"}, {"subcommand", "Pause"}}),
                               record);
    card->executeQuilloCommand(
        *VQFQuilloCommand::initWithQueryParameters(
            {{"name", "DoPlayerCommand"}, {"subcommand", "Play"}, {"option_shuffle", "false"}, {"option_repeat", "all"}}),
        record);
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    // The repeat option waits on the card until there is something to play, and reaches the
    // coordinator with the queue.
    EXPECT_EQ(card->repeatMode(), VQDPlayerCoordinator::LoopModeAll);

    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    // The arrival carries out the remembered command: all four items are queued, the loop mode is
    // handed over and the flag is cleared.
    streaming->heldItems(streaming->items, std::nullopt, std::nullopt);
    settle();
    ASSERT_TRUE(coordinator->queue());
    EXPECT_EQ(coordinator->queue()->size(), 4u);
    EXPECT_EQ(coordinator->loopMode(), VQDPlayerCoordinator::LoopModeAll);
    EXPECT_FALSE(card->playPlaylistAfterLoading());

    // With the queue emptied first, a queue found after the restart could only come from the
    // second arrival, which has to leave playback alone.
    coordinator->setQueue(std::nullopt);
    card->stopCard();
    card->startCard();
    streaming->heldItems(streaming->items, std::nullopt, std::nullopt);
    settle();
    EXPECT_FALSE(coordinator->queue());
}

TEST_F(PlaylistCardPage, ThePageTakesPlayAndNumberedTrackCommandsForItsCards) {
    testsupport::FakeServices::install();
    auto streaming = installService(VQDPlayerServiceTypeSpotify);
    streaming->byURI = std::make_shared<FakePlaylist>(VQDPlayerServiceTypeSpotify, "Mix", "spotify:user:alice:playlist:mix", 3);
    streaming->items = streamingItems(3, {});
    streaming->holdItems = true;
    openCard(kStreamingCard, {}, false);
    auto card = this->card<VQUPlaylistCardController>("playlist");
    ASSERT_TRUE(card);
    // What the assistant does for the page, recorded.
    std::vector<std::string> done;
    // Starts from the current hooks and replaces three of them, so the others keep working as
    // installed.
    auto hooks = VQUCardPageHooks::current();
    hooks.playPlaylistItem = [&](const VQFQuilloCommand&, const std::shared_ptr<VQDPlaylistItem>& item,
                                 const std::vector<std::shared_ptr<VQDPlaylistItem>>& list, std::function<void()> completion) {
        // Records the item's position, counted from 0, and not its name, so "play 1 of 3" shows
        // both that the second track was chosen and that the full list was passed.
        const auto at = std::find(list.begin(), list.end(), item) - list.begin();
        done.push_back("play " + std::to_string(at) + " of " + std::to_string(list.size()));
        completion();
    };
    hooks.quilloFailureResponse = [&](const VQFQuilloCommand&, std::function<void()> completion) {
        done.push_back("failure");
        completion();
    };
    hooks.baseQuilloCommand = [&](const VQFQuilloCommand&, std::function<void()> completion) {
        done.push_back("base");
        completion();
    };
    VQUCardPageHooks::install(hooks);
    int completions = 0;
    auto run = [&](std::vector<std::pair<std::string, std::string>> query) {
        // The command is owned through a pointer for the length of the call, unlike the plain
        // local object used further down.
        auto command = VQFQuilloCommand::initWithQueryParameters(query);
        return page_->executeQuilloCommand(*command, [&] { ++completions; });
    };
    const std::vector<std::pair<std::string, std::string>> play{{"name", "DoPlayerCommand"}, {"subcommand", "Play"}};

    // No list yet: the page offers "play" to its cards, and the playlist card takes it.
    EXPECT_FALSE(page_->supportsQuilloCommand(*VQFQuilloCommand::initWithQueryParameters(play)));
    // The page can take a command it does not claim to support: with no list of its own yet it
    // passes "play" to its cards, and the empty record below shows that no hook was involved.
    EXPECT_TRUE(run(play));
    EXPECT_TRUE(card->playPlaylistAfterLoading());
    EXPECT_EQ(done, std::vector<std::string>{});
    EXPECT_FALSE(run({{"name", "DoPlayerCommand"}, {"subcommand", "Pause"}})) << "left to every screen's handling";
    // A command nothing holds cannot wait for the cards' answers: it is left too.
    const VQFQuilloCommand unheld(VQFQuilloCommandType::DoPlayerCommand, VQFQuilloCommandSubtype::play);
    EXPECT_FALSE(page_->executeQuilloCommand(unheld, [&] { ++completions; }));

    streaming->heldItems(streaming->items, std::nullopt, std::nullopt);
    settle();
    // The arrival has just served the play command the card was remembering, so the queue is
    // cleared before the page's own handling is tried.
    VQDPlayerCoordinator::sharedInstance()->setQueue(std::nullopt);
    ASSERT_EQ(card->playlistItems().size(), 3u);
    // Support follows the list: the same command that was not supported before the items came now
    // is.
    EXPECT_EQ(page_->supportsQuilloCommand(*VQFQuilloCommand::initWithQueryParameters(play)), true);
    done.clear();
    EXPECT_TRUE(run(play));
    // Numbers count from 1, so 2 is index 1. Relative to the tail, -1 is the last track, index 2
    // of 3. Number 4 is past the end and the last command has no number: both go to the failure
    // response, and the page still counts them as handled.
    EXPECT_TRUE(run({{"name", "PlayNumberedTrack"}, {"track_number", "2"}}));
    EXPECT_TRUE(run({{"name", "PlayNumberedTrack"}, {"track_number", "-1"}, {"relative_to", "tail"}}));
    EXPECT_TRUE(run({{"name", "PlayNumberedTrack"}, {"track_number", "4"}}));
    EXPECT_TRUE(run({{"name", "PlayNumberedTrack"}}));
    EXPECT_EQ(done, (std::vector<std::string>{"play 0 of 3", "play 1 of 3", "play 2 of 3", "failure", "failure"}));
    // One for the play the card took and five for the commands after the items came. The refused
    // Pause and the unheld command add none, since a refused command leaves its completion
    // uncalled.
    EXPECT_EQ(completions, 6);
}

TEST_F(PlaylistCardPage, APlaylistThePageHandsOverShowsItsTracksWithPlayButtons) {
    auto library = installService(VQDPlayerServiceTypeLibrary);
    auto song = testsupport::makeTrack("T1", "Harbour Lights");
    // The item already holds a track the server knows, so the card can show and play it with no
    // lookup.
    library->items = {std::make_shared<VQDPlaylistItem>(VQDPlayerServiceTypeLibrary, song, false)};
    library->total = 59;
    const auto playlist = std::make_shared<FakePlaylist>(VQDPlayerServiceTypeLibrary, "Evening", std::nullopt, 1);
    // Page data keeps a value under its exact static type, so the pointer is converted to the base
    // type the card looks for; a pointer to the fake's own type would not be recognised.
    openCard(kLibraryCard, {{VQUPlaylistCardController::kPlaylistObjectKey, std::shared_ptr<VQDPlayerPlaylist>(playlist)}});
    auto card = this->card<VQUPlaylistCardController>("playlist");
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->canBePresented());
    EXPECT_EQ(title(*card).titleText(), "Evening");
    EXPECT_EQ(title(*card).subtitleText(), "1 track, 0 min");
    EXPECT_EQ(card->quilloPlaylistIDs(), std::nullopt); // a library playlist has no ID the assistant knows

    auto row = std::dynamic_pointer_cast<VQUPlaylistLargeTitleSubtitleLeftImageCardRow>(card->visibleCardRowForIndexPath({0, 0}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->frame().height(), 92);
    EXPECT_EQ(row->titleLabel()->text(), "Harbour Lights");
    // The play button sits inside the row's image view and is found by tag 1.
    auto button = std::dynamic_pointer_cast<VQDPlayerPlayPauseButton>(row->imageView()->viewWithTag(1));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->style(), VQDPlayerPlayPauseButtonStyleAudioSmall);
    std::optional<std::vector<VQDPlayerItem>> offered;
    // The button asks the card for what to play. The answer is checked straight away, so the card
    // has to give it within the call.
    card->playlist(*button, [&](std::optional<std::vector<VQDPlayerItem>> items) { offered = std::move(items); });
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->size(), 1u);

    VQUCardRowSeparatorConfiguration separator;
    card->cardTableViewConfigureCardRowSeparator(table(), separator, 0, 0, nullptr, nullptr);
    EXPECT_EQ(separator.separatorInset.left, 6);
    EXPECT_EQ(separator.separatorInset.right, 6);
    EXPECT_EQ(separator.separatorStyle, 1u);
}

TEST_F(PlaylistCardPage, IsShownOnlyWithAServiceAndAPlaylistToShow) {
    installService(VQDPlayerServiceTypeLibrary);
    const auto playlist = std::make_shared<FakePlaylist>(VQDPlayerServiceTypeLibrary, "Evening", std::nullopt, 1);
    // In turn: a playlist but no service, a service but no playlist, a generic playlist that
    // belongs to no player service, and a proper one. The last is stored as a pointer to the plain
    // playlist base, so what counts is the object's real type and not the type of the pointer.
    const std::tuple<std::string, VQFPageObject, bool> cases[] = {
        {R"(<card type="playlist_card" name="playlist"/>)", std::shared_ptr<VQDPlayerPlaylist>(playlist), false},
        {kLibraryCard, VQFPageObject(), false},
        {kLibraryCard, std::shared_ptr<VQDPlaylist>(VQDGenericPlaylist::initWithPlaylistItems({}, "x")), false},
        {kLibraryCard, std::shared_ptr<VQDPlaylist>(playlist), true},
    };
    for (const auto& [element, object, shown] : cases) {
        SCOPED_TRACE(element);
        std::map<std::string, VQFPageObject> data;
        // An empty object is left out altogether, so the page has no entry for the key instead of
        // an empty one.
        if (object.has_value()) data[VQUPlaylistCardController::kPlaylistObjectKey] = object;
        openCard(element, data);
        EXPECT_EQ(bool(card<VQUPlaylistCardController>("playlist")), shown);
    }
}

// The collection card.

class PlaylistCollectionCardPage : public PlaylistCardPage {
protected:
    // Opens a new page on every call and so loads afresh from whatever the service is scripted
    // with at that moment. The result is null when the page does not show the card.
    std::shared_ptr<VQUPlaylistCollectionCardController> openCollection(const std::string& source = "spotify") {
        openCard(R"(<card type="playlist_collection_card" name="lists" title="Playlists" music_source_id=")" + source + "\"/>");
        return card<VQUPlaylistCollectionCardController>("lists");
    }
    // Stands in for the table getting a row ready to show. The index has to be that of the
    // load-more row, the last one, for the card to ask for another page.
    void prepareMoreRow(VQUPlaylistCollectionCardController& card, VQUMoreItemsCardRow& row, long index) {
        card.cardTableViewPrepareCardRow(table(), row, 0, index, nullptr, card.cardIdentifier());
    }
};

TEST_F(PlaylistCollectionCardPage, PagesInAsTheLoadMoreRowIsPreparedOnceAtATime) {
    auto streaming = installService(VQDPlayerServiceTypeSpotify);
    streaming->firstContinuation = std::make_shared<int>(1);
    streaming->firstPage = streamingPlaylists(0, 25);
    streaming->firstTotal = 60;
    auto card = openCollection();
    ASSERT_TRUE(card);
    // The card sets no limit of its own on the first request, and makes that request once.
    EXPECT_EQ(streaming->limits, (std::vector<std::int64_t>{INT64_MAX}));
    EXPECT_EQ(rows(*card), 26);
    // The subtitle gives the service's total of 60, not the 25 loaded so far.
    EXPECT_EQ(title(*card).subtitleText(), "60 playlists");

    auto more = VQUCardRow::create<VQUMoreItemsCardRow>("more");
    // A table may prepare the same row again as it scrolls; while one request is under way the
    // repeats must not start another.
    for (int i = 0; i < 3; ++i) prepareMoreRow(*card, *more, 25);
    settle();
    EXPECT_EQ(streaming->more.size(), 1u);
    EXPECT_EQ(more->state(), VQUMoreItemsCardRow::StateLoading);

    // The service answers on a thread of its own.
    std::thread answer([&] { streaming->more[0](std::make_shared<int>(2), streamingPlaylists(25, 40)); });
    // Joining makes sure the answer has been given in full before the test goes on; settling then
    // lets the card apply it on the test's own thread.
    answer.join();
    settle();
    EXPECT_FALSE(card->isLoadingMoreItems());
    // 25 and 15 playlists make 40, and the load-more row stays because the total is 60.
    EXPECT_EQ(rows(*card), 41);

    // The load-more row has moved from index 25 to 40 with the new playlists.
    prepareMoreRow(*card, *more, 40);
    settle();
    ASSERT_EQ(streaming->more.size(), 2u);
    streaming->more[1](nullptr, streamingPlaylists(40, 60));
    settle();
    EXPECT_EQ(rows(*card), 60); // the total is reached: the load-more row fades out
    std::size_t faded = 0, inserted = 0;
    // The last update has to be one batch that turns 41 rows into 60: one load-more row deleted
    // and 20 playlists inserted. Counting by animation tells these changes from others in the same
    // batch.
    for (const auto& update : table().tableView()->lastAppliedUpdates()) {
        if (update.kind == platform::TableViewUpdate::DeleteRows && update.animation == platform::TableViewRowAnimation::Fade)
            faded += update.rows.size();
        if (update.kind == platform::TableViewUpdate::InsertRows && update.animation == platform::TableViewRowAnimation::Middle)
            inserted += update.rows.size();
    }
    EXPECT_EQ(faded, 1u);
    EXPECT_EQ(inserted, 20u);
    EXPECT_EQ(card->playlists().size(), 60u);
    // The null continuation of the last page replaces the earlier one, so nothing is left to ask
    // with.
    EXPECT_EQ(card->partialPlaylistsCollectionRepresentative(), nullptr);
}

TEST_F(PlaylistCollectionCardPage, TitleAndLoadMoreRowFollowTheTotal) {
    auto streaming = installService(VQDPlayerServiceTypeSpotify);
    streaming->firstPage = streamingPlaylists(0, 2);
    auto card = openCollection();
    ASSERT_TRUE(card);
    // Without a total the card cannot tell that two playlists are all there are, so it adds a
    // load-more row and its title keeps waiting.
    EXPECT_EQ(rows(*card), 3);
    EXPECT_EQ(title(*card).accessoryType(), 3u);
    EXPECT_EQ(title(*card).subtitleText(), " ");
    auto more = VQUCardRow::create<VQUMoreItemsCardRow>("more");
    // No continuation came with the first page, so preparing the row sends no request and leaves
    // it idle instead of spinning for an answer that would not come.
    prepareMoreRow(*card, *more, 2);
    settle();
    EXPECT_EQ(more->state(), VQUMoreItemsCardRow::StateIdle);
    EXPECT_TRUE(streaming->more.empty());

    // When the total equals the number loaded there is no load-more row, and a total of one takes
    // the singular.
    const std::tuple<std::int64_t, std::size_t, long, std::string> totals[] = {{0, 0, 0, "0 playlists"}, {1, 1, 1, "1 playlist"}};
    for (const auto& [total, count, shownRows, subtitle] : totals) {
        streaming->firstPage = streamingPlaylists(0, count);
        streaming->firstTotal = total;
        card = openCollection();
        EXPECT_EQ(rows(*card), shownRows);
        EXPECT_EQ(title(*card).subtitleText(), subtitle);
    }
    // The service still reports the total of 1 from the last pass, but without a list of playlists
    // the card shows no rows and its title goes on waiting.
    streaming->firstPage = std::nullopt;
    card = openCollection();
    EXPECT_EQ(rows(*card), 0);
    EXPECT_EQ(title(*card).accessoryType(), 3u);
    EXPECT_FALSE(openCollection("radio"));
}

TEST_F(PlaylistCollectionCardPage, ATapOpensThePlaylistsPageWithThePlaylistAndItsRawID) {
    std::vector<std::string> fetches;
    // Notes the URL and then builds the real page, so the tap still pushes a page that can be
    // examined.
    VQUPageManager::registerPageBuilder(VQUGenericPageViewController::kClassName, [&fetches](const VQUPageRequest& request) {
        fetches.push_back(request.fetchURL.value_or(""));
        return VQUGenericPageViewController::build(request);
    });
    auto streaming = installService(VQDPlayerServiceTypeSpotify);
    auto playlists = streamingPlaylists(0, 1);
    playlists.push_back(std::make_shared<FakePlaylist>(VQDPlayerServiceTypeSpotify, "Empty", std::nullopt, 0));
    streaming->firstPage = playlists;
    streaming->firstTotal = 2;
    auto card = openCollection();
    ASSERT_TRUE(card);
    // Opening the collection's own page may have been recorded as well, so both records start
    // afresh for the taps.
    fetches.clear();
    events_.clear();

    // A playlist with an item count of 0 is refused with an alert. The one fetch counted after the
    // next tap shows that this tap opened nothing.
    tap(*card, 1);
    EXPECT_EQ(alertMessages(), (std::vector<std::string>{VQULocalizedString::playlistEmptyMessage()}));
    tap(*card, 0);
    ASSERT_EQ(fetches.size(), 1u);
    // The address carries the full URI with its colons escaped as %3A, not the two-word form used
    // in card attributes.
    EXPECT_EQ(fetches[0], "method=getPage&page=playlist_detail_page&music_source_id=spotify&playlist_id="
                          "spotify%3Auser%3Aalice%3Aplaylist%3Ap0");
    auto detail = std::dynamic_pointer_cast<VQUPageViewController>(navigation_->topViewController());
    ASSERT_TRUE(detail);
    // Compares pointers: the detail page gets the very object from the list, so it need not load
    // the playlist again to know it.
    EXPECT_EQ(VQUPlaylistCardController::playerPlaylistFromPageObject(
                  detail->pageDataForKey(VQUPlaylistCardController::kPlaylistObjectKey)),
              playlists[0]);
    EXPECT_EQ(std::any_cast<std::string>(detail->pageDataForKey("page_title")), "List 0");
    // Both taps are logged, the refused one included.
    EXPECT_EQ(std::count(events_.begin(), events_.end(), "tap playlistRow -"), 2);
}

TEST_F(PlaylistCollectionCardPage, ALibraryPlaylistOpensWithAnEmptyIDAndLibraryRowsLogDisplayOnce) {
    std::vector<std::string> fetches;
    VQUPageManager::registerPageBuilder(VQUGenericPageViewController::kClassName, [&fetches](const VQUPageRequest& request) {
        fetches.push_back(request.fetchURL.value_or(""));
        return VQUGenericPageViewController::build(request);
    });
    auto library = installService(VQDPlayerServiceTypeLibrary);
    library->firstPage =
        VQDPlayerService::Playlists{std::make_shared<FakePlaylist>(VQDPlayerServiceTypeLibrary, "A", std::nullopt, 2),
                                    std::make_shared<FakePlaylist>(VQDPlayerServiceTypeLibrary, "B", std::nullopt, 3)};
    library->firstTotal = 2;
    auto card = openCollection("library");
    ASSERT_TRUE(card);
    // Row 0 is displayed twice and row 1 once, yet one event is logged, so the log is kept once
    // for the card and not once per row.
    for (long row : {0L, 1L, 0L}) card->cardTableViewWillDisplayCardRowInSection(table(), 0, row, nullptr, nullptr);
    EXPECT_EQ(std::count(events_.begin(), events_.end(), "display playlistRow -"), 1);
    fetches.clear();
    tap(*card, 1);
    // A playlist without a URI still gets the playlist_id parameter, with nothing after the equals
    // sign.
    EXPECT_EQ(fetches,
              (std::vector<std::string>{"method=getPage&page=playlist_detail_page&music_source_id=library&playlist_id="}));
}
