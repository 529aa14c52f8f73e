/*
 * Extends the item list screen with the server's messages, the top one as the table's header and
 * the bottom one as its footer, and with an ad tile above the header when a search found nothing.
 * initWithQuery decides the page name and the ad, then setItemList builds the message views, which
 * viewDidLoad puts into the table. While the screen is showing, the views' notifications make it
 * lay them out again and reinstall them when a height changes. Button and link taps arrive through
 * the delegate methods, which save the search, start a new one or pass the URL to the hooks.
 * query_ is shared by these steps and becomes null once the search is saved.
 */
#include "Classes/pages/SearchResultsViewController.h"

#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/VQDPeravoServerInlineMessage.h"
#include "Classes/Model/VQDPeravoServerMessage.h"
#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/pages/VQUInfoScreenHooks.h"
#include "Classes/sync/VQDSearchHistorySyncRepresentative.h"
#include "Classes/ui/VQUAdHost.h"
#include "Classes/ui/VQULocalizedString.h"

#include "platform/foundation/RunLoop.h"
#include "platform/media/AudioSession.h"
#include "platform/system/Device.h"
#include "platform/ui/NavigationController.h"

using namespace platform;

namespace {

// Stands in for the content view's width when messages are made before the view is loaded, as
// initWithQuery does.
constexpr double kResultsUnloadedMessageWidth = 320;

// Returns a borrowed pointer that is good only while the list keeps its message. Null covers both
// no list and a list without a message.
const VQDPeravoServerMessage* resultsServerMessage(const std::shared_ptr<PeravoItemList>& list) {
    return list && list->msg() ? list->msg().get() : nullptr;
}

} // namespace

SearchResultsViewController::~SearchResultsViewController() {
    // Drops work still scheduled under this screen, such as the delayed start of listening on a
    // tablet.
    RunLoop::main().cancelPerforms(this);
    if (noResultsAdSource_) {
        // The ad source is shut down first and then loses its links to the screen, so it can't
        // call back into an object that is going away.
        noResultsAdSource_->setDown();
        noResultsAdSource_->setHostDelegate({});
        noResultsAdSource_->setOwningViewController({});
    }
    for (const auto& view : {resultHeaderView_, resultFooterView_})
        if (view) view->setDelegate({});
}

std::shared_ptr<SearchResultsViewController> SearchResultsViewController::initWithQuery(std::shared_ptr<PeravoQuery> query,
                                                                                        std::shared_ptr<PeravoItemList> list) {
    auto screen = std::make_shared<SearchResultsViewController>();
    screen->setTitle(VQULocalizedString::resultsPageTitleStringKey());
    screen->query_ = std::move(query);
    const auto* message = resultsServerMessage(list);
    // Three things must hold: the query is of the no-result type, the server sent a message and
    // the list is empty. An empty list without a message still counts as ordinary search results.
    screen->noResults_ =
        screen->query_ && screen->query_->format3QueryType() == kNoResultQueryType && message && list->count() == 0;
    screen->setPageName(screen->noResults_ ? "no_results" : "search_results");
    if (screen->noResults_) {
        const auto ads = VQUAdHooks::current();
        // Requires makeAdSource to be set, because setUpNoResultsAd calls it without testing it.
        // The ad itself waits for viewDidLoad.
        screen->showTileNoResultsAd_ = ads.adsAreEnabledForZone && ads.makeAdSource && ads.adsAreEnabledForZone(kNoResultsAdZone);
    }
    // Comes last because it builds the message views from query_ and may log the search, so the
    // query must already be in place.
    screen->setItemList(std::move(list), false);
    return screen;
}

std::shared_ptr<SearchResultMessageView>
SearchResultsViewController::makeMessageView(const std::shared_ptr<VQDPeravoServerInlineMessage>& message) {
    // Before the view loads the table gives the view its width when it takes it.
    const double width = isViewLoaded() && contentView() ? contentView()->bounds().width() : kResultsUnloadedMessageWidth;
    // The height of 100 is provisional; the view sets its own in layoutSubviews.
    auto view = SearchResultMessageView::create({0, 0, width, 100}, message, query_);
    if (!view) return nullptr;
    view->setParentContentView(contentView());
    view->setDelegate(std::static_pointer_cast<SearchResultsViewController>(shared_from_this()));
    return view;
}

void SearchResultsViewController::setItemList(std::shared_ptr<PeravoItemList> list, bool exposeUserRenditions) {
    // The base class takes the list first, and the code below reads it back through itemList(), so
    // the borrowed message belongs to the list the screen now holds.
    PeravoListController::setItemList(list, exposeUserRenditions);
    const auto* message = resultsServerMessage(itemList());
    // The table may still hold the old footer, so its delegate is cleared before the reference is
    // dropped; a late tap on it then reaches nobody. The old header is treated the same way below.
    if (resultFooterView_) resultFooterView_->setDelegate({});
    resultFooterView_.reset();
    auto bottom = message ? message->inlineBottom() : nullptr;
    // A list with items keeps a footer, empty when the server sent no bottom message.
    if (!bottom && itemList() && itemList()->numItems() > 0)
        bottom = VQDPeravoServerInlineMessage::initWithAttributeDict({}, false);
    if (bottom) resultFooterView_ = makeMessageView(bottom);
    // A null footer is passed on as well, so the table doesn't keep the one from the previous
    // list.
    if (isViewLoaded()) groupedFlatTable()->setTableFooterView(resultFooterView_);

    if (resultHeaderView_) resultHeaderView_->setDelegate({});
    resultHeaderView_.reset();
    const auto top = message ? message->inlineTop() : nullptr;
    if (top) resultHeaderView_ = makeMessageView(top);
    const auto& hooks = VQUInfoScreenHooks::current();
    // The take hook stands before the title checks, so it is called for each new list even when
    // there is no top title to hand to the assistant.
    if (hooks.takeAssistantInitiatedMusicSearch && hooks.takeAssistantInitiatedMusicSearch() && top && top->title() &&
        !top->title()->empty() && hooks.runSpokenAssistantCommand)
        hooks.runSpokenAssistantCommand(shared_from_this(), *top->title());
    // Before the view is loaded the new header just waits in its member, and viewDidLoad installs
    // it.
    if (isViewLoaded()) installTableHeader();
    logTextSearchWithoutResults();
}

// Call only when showTileNoResultsAd_ is set. Without a source, noResultsAdView_ stays null and
// installTableHeader falls back to the plain message header.
void SearchResultsViewController::setUpNoResultsAd() {
    noResultsAdSource_ = VQUAdHooks::current().makeAdSource();
    if (!noResultsAdSource_) return;
    auto self = std::static_pointer_cast<SearchResultsViewController>(shared_from_this());
    noResultsAdSource_->setOwningViewController(self);
    noResultsAdSource_->setHostDelegate(std::static_pointer_cast<VQUAdHostDelegate>(self));
    noResultsAdSource_->setZone(std::string(kNoResultsAdZone));
    VQUAdHost::Targets targets{{"position", Value(std::int64_t(1))}, {"mode", Value("tile")}};
    noResultsAdSource_->setTargets(std::move(targets));
    // The owner, delegate, zone and targets are all set by now, so the source starts with its full
    // configuration; the banner is asked for afterwards.
    noResultsAdSource_->setUp();
    noResultsAdView_ = noResultsAdSource_->bannerViewForType(kTileAdType, {kTileAdWidth, kTileAdHeight});
    logInternalRowItemDisplayWithType("adCard");
}

// Puts the header into the table, alone or in a container with the ad tile. It runs again whenever
// a message changes height, since setting the header anew makes the table take the new height.
// Each run with an ad builds a fresh container, and addSubview moves the existing views into it.
void SearchResultsViewController::installTableHeader() {
    if (!noResultsAdView_) return groupedFlatTable()->setTableHeaderView(resultHeaderView_);
    // The tile sits above the top message.
    const double width = contentView() ? contentView()->bounds().width() : view()->bounds().width();
    auto container = std::make_shared<View>(Rect{0, 0, width, kTileAdArea});
    container->setAutoresizingMask(AutoresizingFlexibleWidth);
    if (resultHeaderView_) {
        // The container is as high as the message plus the ad area, and the message starts where
        // that area ends.
        container->setFrame({0, 0, width, resultHeaderView_->frame().height() + kTileAdArea});
        resultHeaderView_->setFrame({0, kTileAdArea, width, resultHeaderView_->frame().height()});
        container->addSubview(resultHeaderView_);
    }
    const Rect tile = noResultsAdView_->frame();
    // Centres the tile: one 300 wide on a 320 wide screen starts at x 10.
    noResultsAdView_->setFrame({(width - tile.width()) * 0.5, kTileAdTop, tile.width(), tile.height()});
    container->addSubview(noResultsAdView_);
    groupedFlatTable()->setTableHeaderView(container);
    // The message may have been given a new width, so its text has to be measured again.
    if (resultHeaderView_) resultHeaderView_->setNeedsLayout();
}

void SearchResultsViewController::adHostAdViewDidResize(VQUAdHost& source) {
    // Other ad sources of the list are left to the base class.
    if (&source != noResultsAdSource_.get()) return PeravoListController::adHostAdViewDidResize(source);
    if (!noResultsAdView_) return;
    const double width = contentView() ? contentView()->bounds().width() : view()->bounds().width();
    const Rect tile = noResultsAdView_->frame();
    // Tiles 300 or 320 wide keep their size and are centred. Any other positive width is scaled to
    // fill the screen with its proportions kept: 728 by 90 on a width of 364 has a scale of 0.5
    // and becomes 364 by 45. The test for a positive width also keeps the division from meeting
    // zero.
    if (tile.width() != 300 && tile.width() != 320 && tile.width() > 0) {
        const double scale = width / tile.width();
        noResultsAdView_->setFrame({0, kTileAdTop, tile.width() * scale, tile.height() * scale});
    } else {
        noResultsAdView_->setFrame({(width - tile.width()) * 0.5, kTileAdTop, tile.width(), tile.height()});
    }
}

void SearchResultsViewController::logTextSearchWithoutResults() {
    // Logs only typed searches whose list has arrived and is empty. A missing list is not taken as
    // an empty one.
    if (!itemList() || itemList()->count() != 0 || !query_ || query_->format3QueryType() != kTextQueryType) return;
    LOG_GAEvent_UiEvent::logPageName(Value("searchTextNone"), Value("textSaySearchNoResults"), Value("display"), Value("none"),
                                     {}, {}, {}, {}, {}, Value(std::int64_t(0)), Value(std::int64_t(0)));
}

void SearchResultsViewController::viewDidLoad() {
    PeravoListController::viewDidLoad();
    // The ad comes before the header, because installTableHeader looks at noResultsAdView_ to
    // choose between the two layouts.
    if (showTileNoResultsAd_) setUpNoResultsAd();
    installTableHeader();
    groupedFlatTable()->setTableFooterView(resultFooterView_);
    logTextSearchWithoutResults();
}

void SearchResultsViewController::viewWillAppear(bool animated) {
    PeravoListController::viewWillAppear(animated);
    // Observers live from here to viewDidDisappear, so a results screen that is covered by another
    // doesn't react to notifications.
    addObservers();
}

void SearchResultsViewController::viewDidDisappear(bool animated) {
    removeObservers();
    PeravoListController::viewDidDisappear(animated);
}

void SearchResultsViewController::addObservers() {
    auto& center = NotificationCenter::defaultCenter();
    frameObserver_ = ScopedObserver(
        center, center.addObserver(kSearchResultMessageViewFrameDidChangeNotification, nullptr, [this](const Notification& n) {
            // The registration names no object, so message views of other screens are heard too.
            // Comparing with the two views held here picks out this screen's own.
            if (n.object == resultHeaderView_.get() || n.object == resultFooterView_.get()) handleMessageFrameChanged();
        }));
    loadObserver_ = ScopedObserver(center, center.addObserver(kSearchResultMessageViewWebViewRequestFinishedLoadingNotification,
                                                              nullptr, [this](const Notification&) {
                                                                  // The sender is unknown, so both messages are laid
                                                                  // out. One whose height stays the same posts nothing
                                                                  // further.
                                                                  for (const auto& view : {resultHeaderView_, resultFooterView_})
                                                                      if (view) view->setNeedsLayout();
                                                              }));
}

void SearchResultsViewController::removeObservers() {
    frameObserver_.reset();
    loadObserver_.reset();
}

// Sets header and footer again so that the table takes their new heights, then reloads the rows.
void SearchResultsViewController::handleMessageFrameChanged() {
    if (!isViewLoaded()) return;
    installTableHeader();
    groupedFlatTable()->setTableFooterView(resultFooterView_);
    groupedFlatTable()->reloadData();
}

// True when a server message speaks for an empty section, which then shows neither rows nor a
// title. In a list of lists each section is judged by its own sublist: with sublists of 0 and 5
// items, section 0 gives true and section 1 false. When the outer list is itself empty, no sublist
// is looked up and its own count of 0 gives true.
bool SearchResultsViewController::messagesTakeTheEmptyRow(long section) const {
    const auto* message = resultsServerMessage(itemList());
    if (!message || (!message->inlineTop() && !message->inlineBottom())) return false;
    auto list = itemList();
    if (list->contentType() == PeravoDataTypeList && section < long(list->count()))
        list = std::dynamic_pointer_cast<PeravoItemList>(list->objectAtIndex(std::size_t(section)));
    return !list || list->count() == 0;
}

long SearchResultsViewController::numberOfRowsInSection(TableView& tableView, long section) {
    if (messagesTakeTheEmptyRow(section)) return 0;
    return PeravoListController::numberOfRowsInSection(tableView, section);
}

std::optional<std::string> SearchResultsViewController::headerTitleForSection(long section) const {
    if (messagesTakeTheEmptyRow(section)) return std::nullopt;
    return PeravoListController::headerTitleForSection(section);
}

// Notes on the query that it found no match, together with the search id of the current list if
// there is one. Nothing is stored here, and after a save query_ is null, so the call does nothing.
void SearchResultsViewController::markQueryUnmatched() {
    if (!query_) return;
    query_->setPendingSearchTypeName(std::string(PeravoQuery::kUnmatchedSearchName));
    query_->setPendingSearchSearchId(itemList() ? itemList()->searchId() : std::nullopt);
}

void SearchResultsViewController::searchResultMessageViewSaveButtonPressed(SearchResultMessageView&) {
    if (query_) {
        // The marks must be on the query before it is handed to the history.
        markQueryUnmatched();
        VQDSearchHistorySyncRepresentative().addSearchQuery(query_, true, nullptr);
        // Saved once: a second save would store the search again.
        query_.reset();
    }
    // The tap is logged even when there was no query left to save.
    logInternalRowItemTapWithType("moreOptionsSave", std::nullopt);
}

void SearchResultsViewController::searchResultMessageViewInfoButtonPressed(SearchResultMessageView&) {
    markQueryUnmatched();
    logInternalRowItemTapWithType("noResultsInfoTips", std::nullopt);
}

void SearchResultsViewController::searchResultMessageViewRetryButtonPressed(SearchResultMessageView&) {
    const auto& hooks = VQUInfoScreenHooks::current();
    // Without microphone permission the tap leads to the permission screen and ends there: no new
    // search starts and no tap is logged.
    if (AudioSession::sharedInstance().recordPermission() != RecordPermission::Granted) {
        if (hooks.presentMicrophonePermission) hooks.presentMicrophonePermission();
        return;
    }
    if (Device::userInterfaceIdiom() == UserInterfaceIdiom::Pad) {
        if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
        // The start is delayed so that it follows the pop. The handler captures nothing and looks
        // up the hook when it runs, while the last argument ties it to this screen for
        // cancelPerforms in the destructor.
        RunLoop::main().schedule(
            kListenAgainTabletDelay,
            [] {
                if (const auto& start = VQUInfoScreenHooks::current().startTabletAutoSearch) start();
            },
            0, this);
    } else if (hooks.submitOwnAppLink) {
        hooks.submitOwnAppLink("?page=home_page&autolisten=1");
    }
    logInternalRowItemTapWithType("noResultsSearchAgain", std::string("listeningPage"));
}

void SearchResultsViewController::searchResultMessageViewActionURLNeedsOpening(SearchResultMessageView& view) {
    const auto& message = view.message();
    if (!message || !message->actionUrlStr()) return;
    // A copy, so the address doesn't depend on the message while the hooks run.
    const std::string url = *message->actionUrlStr();
    const auto& hooks = VQUInfoScreenHooks::current();
    // The application's own handler has the first say; the action type matters only when it is
    // missing or declines the address.
    if (hooks.handleUrlStr && hooks.handleUrlStr(url)) return;
    switch (message->actionUrlType()) {
    case VQDPeravoServerInlineMessage::External: {
        // Only web addresses and the application's own go to the system.
        const bool allowed = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0 || url.rfind("varnello://", 0) == 0;
        // An address with another scheme, such as tel:123, is dropped without a word.
        if (allowed && hooks.openURLWithSystem) hooks.openURLWithSystem(url);
        break;
    }
    case VQDPeravoServerInlineMessage::Internal:
    case VQDPeravoServerInlineMessage::ExternalItunes:
        // The title and page name go along with the link; a screen without a page name passes an
        // empty one.
        if (hooks.openLink) hooks.openLink(url, message->actionUrlTitle(), pageName().value_or(""));
        break;
    }
}
