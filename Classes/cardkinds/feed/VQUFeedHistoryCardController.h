#pragma once

#include "Classes/cards/VQUCardController.h"
#include "platform/foundation/SequenceChecker.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PeravoQuery;
class PeravoTrack;
class VQFFeedHistoryCardContentDataSource;
class VQUFeedHistoryListSource;

// The feed history card: the user's latest recognitions and site searches within the card's
// number of days, at most its number of rows, newest first, with a footer to the full history
// when more qualify. It follows the history store, the end of sync runs and sync user changes,
// reads the store again each time its page comes back into view, and reloads its rows only when
// the list it would show changed. Main thread only.
class VQUFeedHistoryCardController : public VQUCardController {
public:
    static constexpr const char* kClassName = "VQUFeedHistoryCardController";
    static constexpr const char* kSearchHistoryDidModifyNotification =
        "VQDSearchHistorySyncRepresentativeDidModifyOMRNotification";
    static constexpr const char* kSyncUserStateChangedNotification = "kVQDSyncVarnelloUserControllerStateChangedNotification";
    static constexpr const char* kSyncUserToStateKey = "kVQDSyncVarnelloUserControllerToStateKey";
    static constexpr std::size_t kMaximumPreviewTracks = 20;
    using Queries = std::vector<std::shared_ptr<PeravoQuery>>;

    // The row that shows a song search, until the track row with its preview button is
    // installed: the row class and how a row is filled with its query.
    struct TrackRowHooks {
        const VQUCardRowClass* rowClass = nullptr;
        std::function<void(VQUCardRow&, const std::shared_ptr<PeravoQuery>&, VQUFeedHistoryCardController&, long row)> prepare;
    };
    static void setTrackRowHooks(TrackRowHooks hooks);

    explicit VQUFeedHistoryCardController(std::shared_ptr<VQFCardContentDataSource> content);
    ~VQUFeedHistoryCardController() override;
    std::string className() const override { return kClassName; }
    static void install();

    std::shared_ptr<VQFFeedHistoryCardContentDataSource> historyContent() const;
    bool showCard() const;
    bool isLoading() const { return loading_; }
    // Busy from its start until its first list is applied, and while it reloads.
    bool isBusy() const override { return isStarted() && (loading_ || doingInitialLoad_); }
    bool isDoingInitialLoad() const { return doingInitialLoad_; }
    unsigned long previousSyncState() const { return previousSyncState_; }

    void startCard() override;
    void stopCard() override;
    void cardTitleWillAppear() override;
    // Reads the store again: another process's search (a command beside the window) reaches this
    // one by no notice, and the whole history shows it once it is opened again.
    void viewControllerViewWillAppear(bool animated) override;
    void reloadData();
    static bool areQueriesEqualToQueries(const Queries& a, const Queries& b);
    // The newest song recognitions' tracks, at most kMaximumPreviewTracks, for a preview's playlist.
    void playlist(std::function<void(std::vector<std::shared_ptr<PeravoTrack>>)> completion);
    // Opens the full history; the history screens install how.
    void showHistory();
    static void setShowHistoryHandler(std::function<void(VQUFeedHistoryCardController&)> handler);

    std::shared_ptr<PeravoItem> logGAEventItemForRow(long row) const override;
    std::shared_ptr<VQUCardDataSource> cardDataSource() override { return shared_from_this(); }
    VQUCardDelegate* cardDelegate() override { return this; }

    std::optional<long> cardTableViewNumberOfSectionsInCardWithIdentifier(VQUCardTableView&,
                                                                          const VQFCardIdentifierPtr&) override;
    long cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>, const VQFCardIdentifierPtr&) override;
    const VQUCardRowClass* cardTableViewCardRowClassInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                              const VQFCardIdentifierPtr&) override;
    bool cardTableViewShouldShowCardTitleSectionForCardWithIdentiifer(VQUCardTableView&, const VQFCardIdentifierPtr&) override;
    bool cardTableViewShouldShowSponsorSectionForCardWithIdentifier(VQUCardTableView&, const VQFCardIdentifierPtr&) override;
    std::optional<double> cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row, double, Card) override;
    bool cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow&, long, long, Row, Card) override;
    bool cardTableViewConfigureCardTitle(VQUCardTableView&, VQUCardTitleConfiguration&, Card) override;
    std::optional<bool> cardTableViewShouldHighlightCardTitle(VQUCardTableView&, Card) override { return true; }
    bool cardTableViewDidSelectCardTitle(VQUCardTableView&, Card) override;
    std::optional<bool> cardTableViewShouldHighlightCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    bool cardTableViewDidSelectCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    bool cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    bool cardTableViewConfigureCardRowSeparator(VQUCardTableView&, VQUCardRowSeparatorConfiguration&, long, long, Row,
                                                Card) override;

private:
    const Queries& queries() const;
    std::shared_ptr<PeravoQuery> queryAtRow(long row) const;
    long maximumItems() const;
    bool hasTitle() const;
    Queries qualifyingQueries(const VQUFeedHistoryListSource& source) const;
    void applyQueries(Queries found, bool success);
    void syncStateChanged(unsigned long state);

    unsigned long previousSyncState_ = 0;
    bool loading_ = false;
    bool doingInitialLoad_ = true;
    // A reload asked for while one runs: run once more after it applies.
    bool reloadAgain_ = false;
    std::shared_ptr<VQUFeedHistoryListSource> historyDataSource_;
    platform::SequenceChecker sequence_;
};
