/*
 * Shows the latest searches as a card and keeps it in step with the history and with sync. Each
 * trigger ends in reloadData, which asks the list source, filters its queries, hops to the main
 * queue and hands the result to applyQueries. That stores the list in the card's content, from
 * which the table callbacks read. Until the first load ends, doingInitialLoad_ makes those
 * callbacks describe placeholder rows. The row class, row filling and history page can be supplied
 * from outside through static hooks.
 */
#include "Classes/cardkinds/feed/VQUFeedHistoryCardController.h"

#include "Classes/Model/CLLocation+VQF.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/cardkinds/feed/VQFFeedHistoryCardContentDataSource.h"
#include "Classes/cardkinds/feed/VQUFeedHistoryListSource.h"
#include "Classes/cardkinds/item/VQUItemCardHooks.h"
#include "Classes/cards/VQUCardControllerRegistry.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUCardTitleConfiguration.h"
#include "Classes/cards/VQUFeedContentTitleTextCardRow.h"
#include "Classes/cards/VQUPageViewController.h"
#include "Classes/cards/VQUTitleSubtitleCardRow.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/sync/VQDSyncCenter.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "library/VQFoundation/NSDate+VQF.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/system/CrashReporter.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {

// These are table positions: the history comes first, so the footer can be left out by returning
// one section fewer.
constexpr long kHistorySection = 0;
constexpr long kFooterSection = 1;

bool feedHasText(const std::optional<std::string>& text) { return text && !text->empty(); }

// The first result stands for the whole query throughout the card. Unread or empty results give
// null, which callers have to test; the query itself must not be null.
std::shared_ptr<PeravoItem> firstResultOf(PeravoQuery& query) {
    auto results = query.readResults();
    if (!results || results->array().empty()) return nullptr;
    return results->array().front();
}

// The stand-in song row: title, artist and cover, until the track row with its preview lands.
void prepareStandInTrackRow(VQUCardRow& row, const std::shared_ptr<PeravoQuery>& query, VQUFeedHistoryCardController&, long) {
    // The row may be of an installed class, as row class and prepare hook are set separately. In
    // that case, or when the answer is not a song, the row is left untouched.
    auto* text = dynamic_cast<VQUImageTitleSubtitleAccessoryViewCardRow*>(&row);
    auto track = std::dynamic_pointer_cast<PeravoTrack>(firstResultOf(*query));
    if (!text || !track) return;
    text->setImageViewSize({60, 60});
    text->setCardRowElementsOrder(
        {VQUImageTitleSubtitleAccessoryViewCardRow::ElementImage, VQUImageTitleSubtitleAccessoryViewCardRow::ElementLabels});
    if (auto label = text->titleLabel()) label->setText(track->title().value_or(""));
    if (auto label = text->subtitleLabel()) label->setText(track->artistName().value_or(""));
    if (const auto& image = text->imageView()) image->setImageURL(track->albumImageUrl(), 60);
}

// A function-local static exists from its first use, so hooks can be set even while other files'
// globals are still being initialised.
VQUFeedHistoryCardController::TrackRowHooks& trackRowHooks() {
    static VQUFeedHistoryCardController::TrackRowHooks hooks;
    return hooks;
}
std::function<void(VQUFeedHistoryCardController&)>& showHistoryHandler() {
    static std::function<void(VQUFeedHistoryCardController&)> handler;
    return handler;
}
[[maybe_unused]] const bool kVQUFeedHistoryCardControllerResetRegistered = platform::ResetRegistry::add([] {
    trackRowHooks() = {};
    showHistoryHandler() = nullptr;
});

const VQUCardRowClass& trackRowClass() {
    // Only the pointer is kept, so an installed row class has to live as long as the hooks do.
    if (const auto* installed = trackRowHooks().rowClass) return *installed;
    return cardRowClass<VQUImageTitleSubtitleAccessoryViewCardRow>();
}

} // namespace

void VQUFeedHistoryCardController::setTrackRowHooks(TrackRowHooks hooks) { trackRowHooks() = std::move(hooks); }
void VQUFeedHistoryCardController::setShowHistoryHandler(std::function<void(VQUFeedHistoryCardController&)> handler) {
    showHistoryHandler() = std::move(handler);
}

VQUFeedHistoryCardController::VQUFeedHistoryCardController(std::shared_ptr<VQFCardContentDataSource> content)
    : VQUCardController(std::move(content)), historyDataSource_(VQUFeedHistoryListSource::make()) {}

VQUFeedHistoryCardController::~VQUFeedHistoryCardController() {
    // The card is its own observer key, so this also clears the observers of a card destroyed
    // without stopCard.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void VQUFeedHistoryCardController::install() {
    VQUCardControllerRegistry::registerClass(
        kClassName, [](const std::shared_ptr<VQFCardContentDataSource>& content) -> std::shared_ptr<VQUCardController> {
            // Content of another type gives no card, since the methods below take their data from
            // the history content.
            if (!std::dynamic_pointer_cast<VQFFeedHistoryCardContentDataSource>(content)) return nullptr;
            return std::make_shared<VQUFeedHistoryCardController>(content);
        });
}

std::shared_ptr<VQFFeedHistoryCardContentDataSource> VQUFeedHistoryCardController::historyContent() const {
    return std::dynamic_pointer_cast<VQFFeedHistoryCardContentDataSource>(contentDataSource());
}

const VQUFeedHistoryCardController::Queries& VQUFeedHistoryCardController::queries() const {
    // A lasting empty list lets callers loop or count without a null test when there is no content
    // or no list yet. The result is a reference, so don't keep it across a reload.
    static const Queries none;
    const auto content = historyContent();
    return content && content->queries() ? *content->queries() : none;
}

std::shared_ptr<PeravoQuery> VQUFeedHistoryCardController::queryAtRow(long row) const {
    const auto& all = queries();
    // Placeholder rows have no query behind them: with a maximum of 3 and an empty list, rows 0 to
    // 2 all return null here.
    return row >= 0 && row < static_cast<long>(all.size()) ? all[static_cast<std::size_t>(row)] : nullptr;
}

long VQUFeedHistoryCardController::maximumItems() const {
    const auto content = historyContent();
    // A negative maximum counts as 0, which also keeps the cast to an unsigned limit in
    // qualifyingQueries from wrapping to a huge number.
    return content ? static_cast<long>(std::max<std::int64_t>(content->maximumItems(), 0)) : 0;
}

bool VQUFeedHistoryCardController::hasTitle() const {
    const auto content = historyContent();
    return content && (feedHasText(content->title()) || feedHasText(content->subtitle()));
}

bool VQUFeedHistoryCardController::showCard() const { return !queries().empty(); }

// Life.

void VQUFeedHistoryCardController::startCard() {
    VQUCardController::startCard();
    const auto center = VQDSyncCenter::sharedVQDSyncCenter();
    // Taken before observing, so the first sync notification has a state to be compared with.
    previousSyncState_ = center->state();
    // The notification blocks hold the card weakly, so an observer doesn't keep it alive. They run
    // on the main queue, where the loading flags are used.
    std::weak_ptr<VQUCardController> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<VQUFeedHistoryCardController>(weak.lock()); };
    auto& notifications = platform::NotificationCenter::defaultCenter();
    auto main = platform::DispatchQueue::main();
    notifications.addObserver(
        kSearchHistoryDidModifyNotification, nullptr,
        [self](const platform::Notification&) {
            if (auto card = self()) card->reloadData();
        },
        main, this);
    notifications.addObserver(
        kSyncUserStateChangedNotification, nullptr,
        [self](const platform::Notification& note) {
            auto card = self();
            auto it = note.userInfo.find(kSyncUserToStateKey);
            if (!card || it == note.userInfo.end()) return;
            const auto state = it->second.integerValue();
            // Of the user states, just these two reload the card; a note without the state key is
            // ignored.
            if (state == 1 || state == 3) card->reloadData();
        },
        main, this);
    notifications.addObserver(
        kVQDSyncCenterStateChangedNotification, center.get(),
        [self](const platform::Notification& note) {
            auto card = self();
            auto it = note.userInfo.find(kVQDSyncCenterStateKey);
            if (card && it != note.userInfo.end()) card->syncStateChanged(static_cast<unsigned long>(it->second.integerValue()));
        },
        main, this);
    // The load starts after the observers are in place, so a change arriving meanwhile is noted
    // and leads to another reload.
    reloadData();
}

void VQUFeedHistoryCardController::stopCard() {
    VQUCardController::stopCard();
    // This removes all three observers at once. A load already under way still delivers its result
    // if the card is alive.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void VQUFeedHistoryCardController::syncStateChanged(unsigned long state) {
    // Only the step from syncing to waiting reloads, when a sync has just ended. A repeated
    // waiting state does nothing, because the previous state is updated each time.
    if (previousSyncState_ == VQDSyncCenter::Syncing && state == VQDSyncCenter::Waiting) reloadData();
    previousSyncState_ = state;
}

void VQUFeedHistoryCardController::cardTitleWillAppear() {
    VQUCardController::cardTitleWillAppear();
    logInternalRowItemDisplayWithType(std::string("feedHistoryTitle"));
}

// Reloading on return also drops searches that have grown too old since the last load, a change
// that none of the observed notifications announces.
void VQUFeedHistoryCardController::viewControllerViewWillAppear(bool animated) {
    VQUCardController::viewControllerViewWillAppear(animated);
    // The first load is under way from the start.
    if (isStarted() && !doingInitialLoad_) reloadData();
}

// Reloading.

void VQUFeedHistoryCardController::reloadData() {
    // The loading flags are plain members without a lock, so the calls that touch them have to
    // stay on one sequence.
    sequence_.checkCalledOnValidSequence();
    // Calls during a load are merged: three of them set the same flag and cause one further reload
    // when applyQueries runs.
    if (loading_) {
        reloadAgain_ = true;
        return;
    }
    // Only applyQueries clears this flag, so the source has to call back on failure too. Otherwise
    // later calls would do no more than set reloadAgain_.
    loading_ = true;
    platform::CrashReporter::log(std::string(__func__) + " line " + std::to_string(__LINE__) +
                                 " $ reloadDataSourceWithCallbackBlock called.");
    std::weak_ptr<VQUCardController> weak = weak_from_this();
    auto source = historyDataSource_;
    // The block holds the source, which it still reads after the reload, but the card weakly, so a
    // slow load doesn't keep a closed card alive.
    source->reloadDataSourceWithCallbackBlock([weak, source](bool success, const std::optional<platform::Error>& error) {
        auto card = std::static_pointer_cast<VQUFeedHistoryCardController>(weak.lock());
        if (!card) return;
        const bool loaded = success && !error;
        // Filtering happens in the source's callback, and just the finished list moves to the main
        // queue. The card is looked up again there, as it may have gone in between.
        Queries found = loaded ? card->qualifyingQueries(*source) : Queries{};
        platform::DispatchQueue::main()->async([weak, found = std::move(found), loaded]() mutable {
            if (auto again = std::static_pointer_cast<VQUFeedHistoryCardController>(weak.lock()))
                again->applyQueries(std::move(found), loaded);
        });
    });
}

VQUFeedHistoryCardController::Queries
VQUFeedHistoryCardController::qualifyingQueries(const VQUFeedHistoryListSource& source) const {
    const auto content = historyContent();
    // The history length is in days, turned into seconds: 7 gives 604800. Without content the
    // window is 0.
    const double window = static_cast<double>(static_cast<float>(content ? content->historyLength() : 0) * 86400.0f);
    const auto limit = static_cast<std::size_t>(maximumItems());
    // Taken once, so all queries are measured against the same moment.
    const platform::Date now = platform::Date::now();
    Queries found;
    for (long section = 0; section < source.numberOfSections(); ++section) {
        for (long row = 0; row < source.numberOfRowsInSection(section); ++row) {
            auto query = source.dataObjectForRowAtIndexPath(section, row);
            if (!query) continue;
            const auto type = query->format3QueryType();
            if (type != 1 && type != 2 && type != 7) continue;
            // A date of exactly zero counts as missing and drops the query. A query just as old as
            // the window is still kept.
            if (query->when().timeIntervalSinceReferenceDate() == 0 || now.timeIntervalSince(query->when()) > window) continue;
            auto first = firstResultOf(*query);
            // A site search whose answer is a song has nothing a site row could show.
            if (type == 7 ? !std::dynamic_pointer_cast<PeravoWebSite>(first)
                          : !std::dynamic_pointer_cast<PeravoTrack>(first) && !std::dynamic_pointer_cast<PeravoWebSite>(first))
                continue;
            found.push_back(std::move(query));
            // The list may hold one query more than the card shows. With a maximum of 3 the loop
            // ends at the fourth, and that extra one tells the row count to show the footer.
            if (found.size() > limit) return found;
        }
    }
    return found;
}

void VQUFeedHistoryCardController::applyQueries(Queries found, bool success) {
    sequence_.checkCalledOnValidSequence();
    // Remembered before the flag is cleared, because the first result is treated differently
    // below.
    const bool wasInitial = doingInitialLoad_;
    doingInitialLoad_ = false;
    loading_ = false;
    // A failed reload keeps the rows shown; a first one still gives way to an empty card.
    if (success || wasInitial) {
        // The first result is applied even when it equals the stored list, since the placeholder
        // rows have to go. Later on, equal lists cause no reload.
        if (wasInitial || !areQueriesEqualToQueries(queries(), found)) {
            std::weak_ptr<VQUCardController> weak = weak_from_this();
            auto shared = std::make_shared<Queries>(std::move(found));
            // The list is swapped inside the reload block, so the row counts change along with the
            // table's reload and not ahead of it.
            setNeedsReloadDataWithDataBlock([weak, shared] {
                auto card = std::static_pointer_cast<VQUFeedHistoryCardController>(weak.lock());
                if (auto content = card ? card->historyContent() : nullptr) content->setQueries(*shared);
            });
        }
    }
    if (reloadAgain_) {
        // Cleared before the call, so the new load begins with no pending request and can collect
        // its own.
        reloadAgain_ = false;
        reloadData();
    }
}

// Compares the lists by position, through the id of each query's first result, so [5, 9] and [9,
// 5] differ. Dates don't count: a repeated search for the same song at the same place leaves the
// lists equal.
bool VQUFeedHistoryCardController::areQueriesEqualToQueries(const Queries& a, const Queries& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto first = a[i] ? firstResultOf(*a[i]) : nullptr;
        auto second = b[i] ? firstResultOf(*b[i]) : nullptr;
        auto id = first ? first->itemId() : std::nullopt;
        // A missing query, result or id counts as a difference, which costs a reload but can't
        // hide a change.
        if (!id || !second || second->itemId() != id) return false;
    }
    return true;
}

void VQUFeedHistoryCardController::playlist(std::function<void(std::vector<std::shared_ptr<PeravoTrack>>)> completion) {
    // A separate source keeps this from disturbing the card's own load. The callback holds it, as
    // nothing else here does once the method returns.
    auto source = VQUFeedHistoryListSource::make();
    // Success is not looked at: the tracks come from whatever the source holds, and completion
    // then gets them, even if there are none. It runs wherever the source calls back.
    source->reloadDataSourceWithCallbackBlock([source, completion = std::move(completion)](bool, const auto&) {
        std::vector<std::shared_ptr<PeravoTrack>> tracks;
        // Once the limit is reached the inner loop ends at once for the remaining sections, so no
        // more queries are read.
        for (long section = 0; section < source->numberOfSections(); ++section)
            for (long row = 0; row < source->numberOfRowsInSection(section) && tracks.size() < kMaximumPreviewTracks; ++row) {
                auto query = source->dataObjectForRowAtIndexPath(section, row);
                if (!query || query->format3QueryType() != 1) continue;
                if (auto track = std::dynamic_pointer_cast<PeravoTrack>(firstResultOf(*query)))
                    tracks.push_back(std::move(track));
            }
        if (completion) completion(std::move(tracks));
    });
}

void VQUFeedHistoryCardController::showHistory() {
    if (const auto& handler = showHistoryHandler()) handler(*this);
}

std::shared_ptr<PeravoItem> VQUFeedHistoryCardController::logGAEventItemForRow(long row) const {
    auto query = queryAtRow(row);
    return query ? firstResultOf(*query) : nullptr;
}

// Rows.

std::optional<long> VQUFeedHistoryCardController::cardTableViewNumberOfSectionsInCardWithIdentifier(VQUCardTableView&,
                                                                                                    const VQFCardIdentifierPtr&) {
    const auto content = historyContent();
    // The history section exists during the first load, before there are queries. If the history
    // turns out empty but there is a footer text, one section remains, and its row count is 0.
    long sections = showCard() || doingInitialLoad_ ? 1 : 0;
    if (content && (feedHasText(content->contentTitle()) || feedHasText(content->contentSubtitle()))) ++sections;
    return sections;
}

long VQUFeedHistoryCardController::cardTableViewNumberOfRowsInSection(VQUCardTableView&, long section, std::optional<long>,
                                                                      const VQFCardIdentifierPtr&) {
    if (!doingInitialLoad_ && !showCard()) return 0;
    const long count = static_cast<long>(queries().size());
    // With a maximum of 3, the first load shows three placeholders. Four queries then give three
    // rows and a footer, while three queries give three rows and no footer.
    if (section == kHistorySection) return doingInitialLoad_ ? maximumItems() : std::min(count, maximumItems());
    if (section == kFooterSection) return doingInitialLoad_ || count > maximumItems() ? 1 : 0;
    return 0;
}

const VQUCardRowClass* VQUFeedHistoryCardController::cardTableViewCardRowClassInSection(VQUCardTableView&, long section, long row,
                                                                                        const VQFCardRowIdentifierPtr&,
                                                                                        const VQFCardIdentifierPtr&) {
    if (section == kFooterSection) return &cardRowClass<VQUFeedContentTitleTextCardRow>();
    if (section != kHistorySection) return nullptr;
    // This test comes before the query is looked up, as a placeholder row has none to choose a
    // class by.
    if (doingInitialLoad_) return &cardRowClass<VQUTitleSubtitleCardRow>();
    auto query = queryAtRow(row);
    if (query && query->format3QueryType() == 7) return &cardRowClass<VQUImageTitleSubtitleAccessoryViewCardRow>();
    // A recognition answered by a site shows as a site row.
    if (query && std::dynamic_pointer_cast<PeravoWebSite>(firstResultOf(*query)))
        return &cardRowClass<VQUImageTitleSubtitleAccessoryViewCardRow>();
    // Songs end up here, and so does a row whose query is missing.
    return &trackRowClass();
}

bool VQUFeedHistoryCardController::cardTableViewShouldShowCardTitleSectionForCardWithIdentiifer(VQUCardTableView&,
                                                                                                const VQFCardIdentifierPtr&) {
    if (!showCard() && !doingInitialLoad_) return false;
    return hasTitle();
}

bool VQUFeedHistoryCardController::cardTableViewShouldShowSponsorSectionForCardWithIdentifier(VQUCardTableView&,
                                                                                              const VQFCardIdentifierPtr&) {
    if (!showCard() && !doingInitialLoad_) return false;
    const auto content = historyContent();
    return content && content->sponsor();
}

std::optional<double> VQUFeedHistoryCardController::cardTableViewHeightForRowInSection(VQUCardTableView&, long section, long, Row,
                                                                                       double, Card) {
    // Heights are fixed by section, so placeholders and loaded rows are equally high and the card
    // doesn't jump when only their content changes.
    if (section == kHistorySection) return 76.0;
    if (section == kFooterSection) return 50.0;
    return 0.0;
}

bool VQUFeedHistoryCardController::cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow& row, long section, long rowIndex,
                                                               Row, Card) {
    const auto content = historyContent();
    if (section == kFooterSection) {
        // The cast guards against a row of another class, which is then left as it is.
        if (auto* footer = dynamic_cast<VQUFeedContentTitleTextCardRow*>(&row); footer && content) {
            footer->setContentTitle(content->contentTitle());
            footer->setContentText(content->contentSubtitle());
        }
        return true;
    }
    // A placeholder finds no query and counts as prepared, without any text or picture being set.
    auto query = queryAtRow(rowIndex);
    if (section != kHistorySection || !query) return true;
    auto first = firstResultOf(*query);
    if (auto site = std::dynamic_pointer_cast<PeravoWebSite>(first)) {
        // The answer decides before the hook is asked, so a site is filled in here even when a
        // track row hook is installed.
        auto* siteRow = dynamic_cast<VQUImageTitleSubtitleAccessoryViewCardRow*>(&row);
        if (!siteRow) return true;
        siteRow->setImageViewSize({65, 65});
        siteRow->setCardRowElementsOrder(
            {VQUImageTitleSubtitleAccessoryViewCardRow::ElementImage, VQUImageTitleSubtitleAccessoryViewCardRow::ElementLabels});
        if (auto label = siteRow->titleLabel()) label->setText(site->title().value_or(""));
        if (auto label = siteRow->subtitleLabel()) label->setText(vqf_historyCardDateFormat(query->when()));
        if (const auto& image = siteRow->imageView()) image->setImageURL(site->siteImageUrl(), 65);
        return true;
    }
    if (const auto& prepare = trackRowHooks().prepare)
        prepare(row, query, *this, rowIndex);
    else
        prepareStandInTrackRow(row, query, *this, rowIndex);
    return true;
}

bool VQUFeedHistoryCardController::cardTableViewConfigureCardTitle(VQUCardTableView&, VQUCardTitleConfiguration& title, Card) {
    title.setAccessoryType(1);
    return true;
}

bool VQUFeedHistoryCardController::cardTableViewDidSelectCardTitle(VQUCardTableView& table, Card card) {
    // The title is deselected before the history opens, so it isn't left selected behind the new
    // page.
    table.deselectCardTitleRowWithCardIdentifier(card, true);
    logInternalRowItemTapWithType(std::string("feedHistoryTitle"), std::string("history"));
    showHistory();
    return true;
}

std::optional<bool> VQUFeedHistoryCardController::cardTableViewShouldHighlightCardRowInSection(VQUCardTableView&, long, long, Row,
                                                                                               Card) {
    // Placeholders don't highlight, since a tap on them has no search to open.
    return !doingInitialLoad_;
}

bool VQUFeedHistoryCardController::cardTableViewDidSelectCardRowInSection(VQUCardTableView& table, long section, long row, Row,
                                                                          Card card) {
    table.deselectCardRowAtIndexPath({section, row}, card, true);
    if (section == kFooterSection) {
        logInternalRowItemTapWithType(std::string("feedHistoryFooter"), std::string("history"));
        showHistory();
        return true;
    }
    auto query = queryAtRow(row);
    if (section != kHistorySection || !query) return true;
    auto first = firstResultOf(*query);
    // Besides limiting taps to songs and sites, this rules out a null answer before it is
    // dereferenced for the log.
    if (!std::dynamic_pointer_cast<PeravoTrack>(first) && !std::dynamic_pointer_cast<PeravoWebSite>(first)) return true;
    logInternalRowItemTapWithType(std::string("feedHistoryTrack"), first->GALoggerItemString(), row);
    if (!std::dynamic_pointer_cast<PeravoTrack>(first)) {
        VQUCardPageHooks::pushViewControllerForPeravoItem(first);
        return true;
    }
    // A song search made here carries its search to the track page, which shows where it was made.
    const auto& makePage = VQUCardPageHooks::current().viewControllerForPeravoItem;
    // Both the page maker and the navigation controller come from hooks and may be missing. The
    // tap has been logged by then, but no page opens.
    auto page = makePage ? makePage(first) : nullptr;
    auto navigation = VQUCardPageHooks::navigationController();
    if (!page || !navigation) return true;
    // The search is handed over only with a valid location and an installed hook. The page data is
    // set only if that hook accepts the query, and the page is pushed in either case.
    const auto [latitude, longitude] = query->location();
    const auto& giveQuery = VQUItemCardHooks::current().setTrackPageQuery;
    if (isValidLocation({latitude, longitude}) && giveQuery && giveQuery(page, query))
        if (auto cards = std::dynamic_pointer_cast<VQUPageViewController>(page)) cards->setPageData(false, "isOMR");
    navigation->pushViewController(page, true);
    return true;
}

bool VQUFeedHistoryCardController::cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long section, long row, Row,
                                                                            Card) {
    if (section == kFooterSection) {
        logInternalRowItemDisplayWithType(std::string("feedHistoryFooter"));
        return true;
    }
    // Placeholders have no query, so showing them logs nothing.
    auto query = queryAtRow(row);
    if (section != kHistorySection || !query) return true;
    // The display is logged with the query's id, whereas a tap is logged with the string of its
    // first answer.
    logInternalRowItemDisplayWithType(std::string("feedHistoryTrack"), query->itemId(), row);
    auto track = std::dynamic_pointer_cast<PeravoTrack>(firstResultOf(*query));
    // The display check comes last, so it is asked only for songs that have a preview. It is keyed
    // by the query's id, while the event itself carries the track's.
    if (track && feedHasText(track->previewUrl()) && shouldLogEventDisplay("LOG_GAEvent_Preview", query->itemId())) {
        VQUUiEvent event;
        event.pageName = logGAEventPageName();
        event.uiElement = "preview";
        event.impression = "display";
        event.itemIDType = logGAEventItemIDType();
        event.itemID = track->trackId();
        event.cardName = logGAEventCardName();
        event.positionOnPage = 0;
        event.positionInCard = 0;
        event.layoutName = pageLayoutId();
        VQUUiEventRecorder::record(event);
    }
    return true;
}

bool VQUFeedHistoryCardController::cardTableViewConfigureCardRowSeparator(VQUCardTableView&,
                                                                          VQUCardRowSeparatorConfiguration& separator, long,
                                                                          long row, Row, Card) {
    // The test covers both conditions: the first row gets a line only when a title stands above
    // it, and later rows get one regardless.
    separator.separatorStyle = row > 0 || hasTitle() ? 1 : 0;
    separator.separatorColor = VQUIAppearanceFactory::cardSystemColorDefaultRowSeparator();
    separator.separatorInset = {0, 10, 0, 10};
    return true;
}
