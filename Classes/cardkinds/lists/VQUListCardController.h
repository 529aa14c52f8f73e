#pragma once

#include "Classes/Model/VQFCardTypes.h"
#include "Classes/cardkinds/lists/VQUListCardControllerDelegate.h"
#include "Classes/cards/VQUCardController.h"
#include "platform/ui/Color.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class VQFListCardContentDataSource;
class VQUListCardPresenter;

namespace platform {
class Button;
}

// The controller of every list card (album, video, artist, track and custom item lists): one row
// per item through a presenter chosen by card type and variant, a mini masthead row on the
// generic items cards, a more-items row while the server holds more, and a footer; it pages more
// items in, carries its list to the full-list page its title or footer opens, and offers its
// tracks and videos for playback. Main thread only.
class VQUListCardController : public VQUCardController {
public:
    static constexpr const char* kClassName = "VQUListCardController";
    static constexpr std::uint64_t kPageLength = 10;
    using Items = std::vector<std::shared_ptr<PeravoItem>>;

    explicit VQUListCardController(std::shared_ptr<VQFCardContentDataSource> content);
    std::string className() const override { return kClassName; }
    // Installs the controller and its presenters.
    static void install();

    std::shared_ptr<VQFListCardContentDataSource> listContent() const;
    void setCardContentDataSource(std::shared_ptr<VQFCardContentDataSource> contentDataSource) override;
    // Its rows come from its list, which changes only by what it loads into it.
    bool rowsFollowContent() const override { return true; }
    std::optional<std::string> retrieveMoreItemsServerMethodName() const;
    std::shared_ptr<VQUListCardPresenter> cardPresenterForCardType(VQFCardType type);
    std::shared_ptr<VQUListCardPresenter> cardPresenter() { return cardPresenterForCardType(cardType()); }
    // The query for more items about the item; none without one.
    std::optional<std::string> retrieveMoreItemsBaseURLForPeravoItem(const std::shared_ptr<PeravoItem>& item) const;
    std::vector<std::shared_ptr<VQDPlaylistItem>> playlistItems() override;

    // The list, taken from the page that opened this one when the card brought none. Valid until
    // the card's content changes.
    const Items& items();
    std::uint64_t totalItemCount();

    // Row model.
    bool isCardGenericItemsCard() const;
    bool hasMoreItemsRow();
    bool isMoreItemsRow(long row);
    bool hasContentTitleSubtitleRow() const;
    bool isContentTitleSubtitleRow(long row);
    bool hasMiniMastheadRow() const;
    bool isMiniMastheadRow(long row) const { return hasMiniMastheadRow() && row == 0; }
    long itemToShow();
    long numberOfRows();

    void loadMoreItems();
    // Drops any answer still in flight.
    void cancelLoadMoreRequest();
    void takeToDetailsPage();
    void shareButtonTapped();
    bool isLoadingItems() const { return isLoadingItems_; }
    bool isBusy() const override;
    bool showShareButton() const { return showShareButton_; }
    void setShowShareButton(bool show) { showShareButton_ = show; }
    // Told after each page of items arrives; held weakly, nil for none.
    void setDelegate(std::weak_ptr<VQUListCardControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::optional<std::string>& itemRowName() const { return itemRowName_; }
    const std::optional<std::string>& titleName() const { return titleName_; }
    const std::optional<std::string>& footerName() const { return footerName_; }
    const std::shared_ptr<platform::Button>& shareButton() const { return shareButton_; }

    std::shared_ptr<PeravoItem> logGAEventItemForRow(long row) const override;
    void cardTitleWillAppear() override;
    std::shared_ptr<VQUCardDataSource> cardDataSource() override { return shared_from_this(); }
    VQUCardDelegate* cardDelegate() override { return this; }

    long cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>, const VQFCardIdentifierPtr&) override;
    const VQUCardRowClass* cardTableViewCardRowClassInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                              const VQFCardIdentifierPtr&) override;
    std::optional<double> cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row, double, Card) override;
    bool cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow&, long, long, Row, Card) override;
    bool cardTableViewConfigureCardTitle(VQUCardTableView&, VQUCardTitleConfiguration&, Card) override;
    std::optional<bool> cardTableViewShouldHighlightCardTitle(VQUCardTableView&, Card) override;
    bool cardTableViewDidSelectCardTitle(VQUCardTableView&, Card) override;
    std::optional<bool> cardTableViewShouldHighlightCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    bool cardTableViewDidSelectCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    bool cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    bool cardTableViewConfigureCardRowSeparator(VQUCardTableView&, VQUCardRowSeparatorConfiguration&, long, long, Row,
                                                Card) override;

private:
    static void installTrackAndArtistPresenters();
    static void installCompactAlbumAndArtistPresenters();
    VQFCardType cardType() const;
    VQFListCardContentDataSource* listContentInPlace() const;
    // The presenter of the card type without taking a share or making its playlist, for the questions
    // of every row's class and height.
    const std::shared_ptr<VQUListCardPresenter>& presenterInPlace(VQFCardType type);
    void updateLoggingParameters();
    std::shared_ptr<PeravoItem> itemAtRow(long row);
    // The same without taking a share, for the questions asked of every row; valid until the list
    // changes. Null for a row of no item.
    const std::shared_ptr<PeravoItem>& itemInPlaceAtRow(long row);
    void answerMoreItems(const std::string& token, std::uint64_t oldCount, const std::optional<Items>& items,
                         std::uint64_t total);
    void setMoreItemsRowState(long row, unsigned long state);

    // The content as a list, found once per content: every row question reads it.
    VQFListCardContentDataSource* list_ = nullptr;
    bool isLoadingItems_ = false;
    std::optional<std::string> itemRowName_;
    std::map<VQFCardType, std::shared_ptr<VQUListCardPresenter>> cardTypeToPresenterMap_;
    // The items each presenter's playlist was last made from: rows ask for the presenter often.
    std::map<VQFCardType, Items> playlistSources_;
    std::set<std::string> approvedURLs_;
    std::uint64_t requestNumber_ = 0;
    std::shared_ptr<platform::Button> shareButton_;
    bool showShareButton_ = false;
    std::weak_ptr<VQUListCardControllerDelegate> delegate_;
    std::optional<std::string> titleName_;
    std::optional<std::string> footerName_;
    platform::ColorPtr separatorColor_;
};
