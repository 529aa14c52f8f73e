/*
 * Declares a card controller that is both data source and delegate of its own card table: the
 * table's questions about rows are answered from rowTypes(), and the rows report scrolling,
 * display and selection back through the delegate interfaces it implements. The videos come from
 * the card's content. The fetch operation kept here also serves as the busy state, so its lifetime
 * decides what isBusy() tells the rest of the app.
 */
#pragma once

#include "Classes/cardkinds/sidescrolling/VQUVideoCardRowInterfaces.h"
#include "Classes/cards/VQUCardController.h"

#include <memory>

// Forward declarations are enough because the class holds these types only through shared_ptr,
// which captures its deleter where the object is made, not where the last pointer goes away.
class PeravoVideo;
class VQDVideoListGrabberOperation;
class VQFVideoCardContentDataSource;

namespace platform {
class OperationQueue;
}

// The video card: the primary video on top and a side-scrolling list of the others. A card whose
// page carried no videos fetches those of its track or artist once, when it starts; until they
// arrive it shows the title's spinner and no rows. Main thread only.
class VQUVideoCardController : public VQUCardController,
                               public VQUPrimaryVideoCardRowDelegate,
                               public VQUVideoListCardRowDelegate {
public:
    static constexpr const char* kClassName = "VQUVideoCardController";
    // The underlying type is long so that the values go straight into the vectors of long that the
    // table receives.
    enum RowType : long { PrimaryVideoRow = 0, VideoListRow = 1 };
    // How long fetched videos wait before they are shown.
    static constexpr double kFetchedVideosDelay = 1.0;

    explicit VQUVideoCardController(std::shared_ptr<VQFCardContentDataSource> content);
    std::string className() const override { return kClassName; }
    static void install();

    std::shared_ptr<VQFVideoCardContentDataSource> videoContent() const;
    bool isFetchingVideos() const { return isFetchingVideos_; }
    // This is a reference to the member, so a caller that needs the queue after the controller is
    // gone must copy the shared_ptr.
    const std::shared_ptr<platform::OperationQueue>& operationQueue() const { return operationQueue_; }
    // The position in the result is the row number and the value is its RowType. The vector is
    // returned by value, so a copy kept by a caller does not follow later changes.
    std::vector<long> rowTypes() const;
    bool shouldShowAll() const;
    long indexOfVideo(const std::shared_ptr<PeravoVideo>& video) const;
    void showViewAllList();
    void videoDidAppear(const std::shared_ptr<PeravoVideo>& video, long index);
    void handleDidSelectVideoCallback(const std::shared_ptr<PeravoVideo>& video, long index);

    // While its own fetch runs, until its answer is in its rows.
    bool isBusy() const override { return fetchOperation_ != nullptr; }
    void startCard() override;
    void stopCard() override;
    void cardTitleWillAppear() override;

    // shared_from_this() needs a controller already owned by a shared_ptr, so this must not be
    // called from a constructor or on a stack object.
    std::shared_ptr<VQUCardDataSource> cardDataSource() override { return shared_from_this(); }
    // Unlike the data source, the delegate is a bare pointer: it keeps nothing alive and is valid
    // only as long as the controller is.
    VQUCardDelegate* cardDelegate() override { return this; }
    std::optional<long> cardTableViewNumberOfSectionsInCardWithIdentifier(VQUCardTableView&,
                                                                          const VQFCardIdentifierPtr&) override;
    std::optional<std::vector<long>> cardTableViewSectionTypesInCardWithIdentifier(VQUCardTableView&,
                                                                                   const VQFCardIdentifierPtr&) override {
        // There is a single section, and the 0 is its section type, unrelated to PrimaryVideoRow.
        return std::vector<long>{0};
    }
    std::optional<std::vector<long>> cardTableViewRowTypesInSection(VQUCardTableView&, long, std::optional<long>,
                                                                    const VQFCardIdentifierPtr&) override {
        // Types and row count both come from rowTypes(), which keeps them in step: {0, 1} gives
        // two rows and an empty vector gives none. A change to one answer must be made in the
        // other too.
        return rowTypes();
    }
    long cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>, const VQFCardIdentifierPtr&) override {
        return long(rowTypes().size());
    }
    const VQUCardRowClass* cardTableViewCardRowClassInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                              const VQFCardIdentifierPtr&) override;
    std::optional<std::string> cardTableViewCardSpecificRowReuseIdentifierInSection(VQUCardTableView&, long, long,
                                                                                    const VQFCardRowIdentifierPtr&,
                                                                                    const VQFCardIdentifierPtr&) override;
    bool cardTableViewShouldShowCardTitleSectionForCardWithIdentiifer(VQUCardTableView&, const VQFCardIdentifierPtr&) override;
    bool cardTableViewShouldShowSponsorSectionForCardWithIdentifier(VQUCardTableView&, const VQFCardIdentifierPtr&) override;
    bool cardTableViewConfigureCardRowSeparator(VQUCardTableView&, VQUCardRowSeparatorConfiguration&, long, long, Row,
                                                Card) override;
    bool cardTableViewConfigureCardTitle(VQUCardTableView&, VQUCardTitleConfiguration&, Card) override;
    bool cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow&, long, long, Row, Card) override;
    // A present false is a definite no, which differs from an empty optional; selection reaches
    // the card through the rows' own callbacks below.
    std::optional<bool> cardTableViewShouldHighlightCardRowInSection(VQUCardTableView&, long, long, Row, Card) override {
        return false;
    }
    std::optional<bool> cardTableViewShouldHighlightCardTitle(VQUCardTableView&, Card) override;
    bool cardTableViewDidSelectCardTitle(VQUCardTableView&, Card) override;
    bool cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;

    // The rows' callbacks.
    void videoListCardRowWillBeginScrolling(platform::View& row) override;
    void videoListCardRowDidShowVideo(platform::View& row, const std::shared_ptr<PeravoVideo>& video, long index) override;
    void videoListCardRowDidSelectVideo(platform::View& row, const std::shared_ptr<PeravoVideo>& video, long index) override;
    void videoListCardRowDidShowViewAll(platform::View& row) override;
    void videoListCardRowDidSelectViewAll(platform::View& row) override;
    void primaryVideoCardRowDidSelectVideo(platform::View& row, const std::shared_ptr<PeravoVideo>& video) override;
    // One override serves both kinds of row, because their delegate interfaces inherit
    // VQUVideoPlayerDelegate virtually and share a single base. With plain inheritance the
    // conversion to that base would be ambiguous.
    void videoPlayerVideoChangedToState(platform::View& row, const std::shared_ptr<PeravoVideo>& video, long state) override;

private:
    // Row numbers and row types are not interchangeable: if the list were the only row, its number
    // would be 0 but its type 1.
    long rowTypeAt(long row) const;
    // Page name, item ID and destination may be absent, while the element, impression and position
    // must be given.
    void logVideoUiEvent(const std::optional<std::string>& pageName, const std::string& uiElement, const std::string& impression,
                         const std::optional<std::string>& itemID, long positionOnPage,
                         const std::optional<std::string>& destination, std::optional<platform::Dictionary> extra);

    // Independent of fetchOperation_: isFetchingVideos() reads only this flag and isBusy() only
    // that pointer, so changing one does not change the other's answer.
    bool isFetchingVideos_ = false;
    std::shared_ptr<platform::OperationQueue> operationQueue_;
    // The card counts as busy for as long as this is non-null, so the pointer has to be reset when
    // a fetch ends; an operation that has merely finished still reads as busy.
    std::shared_ptr<VQDVideoListGrabberOperation> fetchOperation_;
};
