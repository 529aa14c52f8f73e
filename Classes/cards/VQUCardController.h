#pragma once

#include "Classes/cards/VQFCardContentDataSourceDelegate.h"
#include "Classes/cards/VQFCardIdentifier.h"
#include "Classes/cards/VQUCardAppearanceDescriptor.h"
#include "Classes/cards/VQUCardBaseDelegate.h"
#include "Classes/cards/VQUCardDataSource.h"
#include "Classes/cards/VQUCardDelegate.h"
#include "Classes/cards/VQUUiEventRecorder.h"
#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class PeravoExternalLink;
class PeravoItem;
class VQAdTrackingManager;
class VQDPlaylistItem;
class VQFAdTracking;
class VQFCardContentDataSource;
class VQFPageOptions;
class VQFQuilloCommand;
class VQFTag;
class VQUCardPageController;
class VQUCardRow;

namespace platform {
class NavigationController;
class ViewController;
} // namespace platform

// The base of every card controller. It drives one card of a page: the card page controller
// tells it of its life, the card table asks it (as the card's base delegate) about the card's
// rows, and it passes each question on to the card kind's delegate, filling in title and
// sponsor from the card's content first. It also carries the card's analytics (row, sponsor and
// tag events with their once-guards, the ad pixels) and the card's requests to its page.
// Main thread only.
class VQUCardController : public VQUCardBaseDelegate,
                          public VQUCardDelegate,
                          public VQUCardDataSource,
                          public VQFCardContentDataSourceDelegate,
                          public std::enable_shared_from_this<VQUCardController> {
public:
    static constexpr const char* kClassName = "VQUCardController";

    explicit VQUCardController(std::shared_ptr<VQFCardContentDataSource> contentDataSource);
    ~VQUCardController() override;
    virtual std::string className() const { return kClassName; }

    // Life, as the card page controller tells it.
    virtual void startCard() {}
    virtual void stopCard() {}
    virtual void cardWillAppear();
    virtual void cardDidDisappear() {}
    virtual void cardTitleWillAppear() {}
    virtual void cardTitleDidDisappear() {}
    virtual void cardSponsorshipWillAppear();
    virtual void cardSponsorshipDidDisappear() {}
    virtual bool canBePresented() { return true; }
    virtual void customizeAppearanceDescriptor(VQUCardAppearanceDescriptor&) {}
    virtual void viewControllerViewWillAppear(bool) {}
    virtual void viewControllerViewDidAppear(bool) {}
    virtual void viewControllerViewWillDisappear(bool) {}
    virtual void viewControllerViewDidDisappear(bool) {}
    bool isStarted() const { return isStarted_; }
    bool isStopped() const { return isStopped_; }
    void setIsCardStarted(bool value) { isStarted_ = value; }
    void setIsCardStopped(bool value) { isStopped_ = value; }

    // The card's row source and delegate; the base has none, card kinds answer themselves.
    virtual std::shared_ptr<VQUCardDataSource> cardDataSource() { return nullptr; }
    virtual VQUCardDelegate* cardDelegate() { return nullptr; }

    // Page state.
    std::shared_ptr<VQUCardPageController> ownerPageController() const { return owner_.lock(); }
    void setOwnerCardPageController(const std::weak_ptr<VQUCardPageController>& owner) { owner_ = owner; }
    const VQFCardIdentifierPtr& cardIdentifier() const { return cardIdentifier_; }
    void setCardIdentifier(VQFCardIdentifierPtr identifier) { cardIdentifier_ = std::move(identifier); }
    const std::shared_ptr<VQFCardContentDataSource>& contentDataSource() const { return contentDataSource_; }
    virtual void setCardContentDataSource(std::shared_ptr<VQFCardContentDataSource> contentDataSource) {
        contentDataSource_ = std::move(contentDataSource);
    }
    // True when the rows the card shows, their counts and heights, follow from its content and
    // page alone: a card of the same content as before then keeps the rows the table counted.
    virtual bool rowsFollowContent() const { return false; }
    // 0 first card of the page, 1 middle, 2 last.
    unsigned long cardPosition() const { return cardPosition_; }
    void setCardPosition(unsigned long position) { cardPosition_ = position; }
    virtual std::optional<platform::Dictionary> quilloPlaylistIDs() const { return std::nullopt; }
    // An assistant command the page hands on; the base takes none (the completion gets false).
    virtual void executeQuilloCommand(const VQFQuilloCommand&, std::function<void(bool)> completionBlock) {
        if (completionBlock) completionBlock(false);
    }
    // True while the card waits for a request of its own.
    virtual bool isBusy() const { return false; }
    // True for a card laid out to fill the top of the screen, its content starting below the
    // status bar: a page without a navigation bar puts it right at the top.
    virtual bool fillsTopOfScreen() const { return false; }
    // What the card offers for playback, in card order; none in the base.
    virtual std::vector<std::shared_ptr<VQDPlaylistItem>> playlistItems() { return {}; }

    // Requests to the page; a detached card's requests do nothing and answer nothing.
    void setNeedsReloadDataWithDataBlock(std::function<void()> dataBlock);
    void setNeedsReconfigurationWithDataBlock(std::function<void()> dataBlock, double animationDuration = 0);
    void insertRowsWithIndexPaths(const std::vector<platform::IndexPath>& paths, platform::TableViewRowAnimation animation);
    void deleteRowsWithIndexPaths(const std::vector<platform::IndexPath>& paths, platform::TableViewRowAnimation animation);
    void reloadRowsAtIndexPaths(const std::vector<platform::IndexPath>& paths, platform::TableViewRowAnimation animation);
    void performBatchUpdatesWithDuration(double duration, std::function<void()> dataBlock, std::function<void()> updates,
                                         std::function<void()> completion);
    std::vector<platform::IndexPath> visibleRowIndices() const;
    std::shared_ptr<VQUCardRow> visibleCardRowForIndexPath(const platform::IndexPath& path) const;
    bool isCardVisible() const;
    void scrollToCardRowAtIndexPath(const platform::IndexPath& path);
    std::shared_ptr<platform::ViewController> presentingViewController() const;
    std::shared_ptr<platform::NavigationController> navigationController() const;
    std::shared_ptr<VQFPageOptions> pageOptions() const;
    void highlightCardAnimated(bool animated);
    void unhighlightCardAnimated(bool animated);

    // Analytics.
    std::optional<std::string> logGAEventPageName() const;
    const std::optional<std::string>& logGAEventCardName() const { return logGAEventCardName_; }
    void setLogGAEventCardName(std::optional<std::string> name) { logGAEventCardName_ = std::move(name); }
    std::optional<std::string> logGAEventItemIDType() const;
    std::optional<std::string> logGAEventItemID() const;
    virtual std::shared_ptr<PeravoItem> logGAEventItem() const { return nullptr; }
    virtual std::shared_ptr<PeravoItem> logGAEventItemForRow(long /*row*/) const { return nullptr; }
    static std::optional<std::string> itemIDForItem(const PeravoItem& item);
    long positionOnPage() const;
    std::optional<std::string> useContext() const;

    bool shouldLogInternalRowItemForType(const std::string& type, const std::string& impression,
                                         const std::optional<std::string>& itemID, bool once);
    void handleInternalRowItem(const std::optional<std::string>& type, const std::string& impression,
                               const std::optional<std::string>& itemID, long row, const std::optional<std::string>& destination,
                               const std::optional<platform::Dictionary>& extraParams, bool once);
    void logInternalRowItemDisplayWithType(const std::optional<std::string>& type,
                                           const std::optional<platform::Dictionary>& extraParams = std::nullopt) {
        handleInternalRowItem(type, "display", std::nullopt, -1, std::nullopt, extraParams, true);
    }
    void logInternalRowItemDisplayWithType(const std::optional<std::string>& type, const std::optional<std::string>& itemID,
                                           long row, const std::optional<platform::Dictionary>& extraParams = std::nullopt) {
        handleInternalRowItem(type, "display", itemID, row, std::nullopt, extraParams, true);
    }
    void logInternalRowItemTapWithType(const std::optional<std::string>& type, const std::optional<std::string>& destination,
                                       long row = -1, const std::optional<platform::Dictionary>& extraParams = std::nullopt) {
        handleInternalRowItem(type, "tap", std::nullopt, row, destination, extraParams, false);
    }
    void logInternalRowItemScrollWithType(const std::optional<std::string>& type) {
        handleInternalRowItem(type, "scroll", std::nullopt, -1, std::nullopt, std::nullopt, true);
    }
    bool shouldLogExternalRowItemDisplayForURL(const std::optional<std::string>& url, long row);
    void logExternalRowItemDisplay(const std::shared_ptr<PeravoExternalLink>& link, const std::string& uiElement, long row = -1,
                                   const std::optional<platform::Dictionary>& extraParams = std::nullopt);
    void logExternalRowItemTap(const std::shared_ptr<PeravoExternalLink>& link, const std::string& uiElement, long row = -1,
                               const std::optional<platform::Dictionary>& extraParams = std::nullopt);
    void logSponsorshipDisplay();
    void logSponsorshipTap();
    void logTagDisplay(const std::shared_ptr<PeravoItem>& item);
    void logTagTap(const std::shared_ptr<PeravoItem>& item);
    void logTagDisplayWithTag(const std::shared_ptr<VQFTag>& tag, long row = -1);
    void logTagTapWithTag(const std::shared_ptr<VQFTag>& tag, long row = -1);
    bool shouldLogEventDisplay(const std::string& event, const std::optional<std::string>& itemID = std::nullopt);
    VQAdTrackingManager& adTrackingManager();

    // The card's own row-source answers, used when a card kind answers itself.
    long cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>, const VQFCardIdentifierPtr&) override {
        return 0;
    }
    const VQUCardRowClass* cardTableViewCardRowClassInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                              const VQFCardIdentifierPtr&) override {
        return nullptr;
    }
    bool cardTableViewShouldShowCardTitleSectionForCardWithIdentiifer(VQUCardTableView&, const VQFCardIdentifierPtr&) override;
    bool cardTableViewShouldShowSponsorSectionForCardWithIdentifier(VQUCardTableView&, const VQFCardIdentifierPtr&) override;

    // The card's own delegate answers, used when a card kind answers itself.
    bool cardTableViewConfigureSponsorCardRowSeparator(VQUCardTableView&, VQUCardRowSeparatorConfiguration&, Card) override;
    std::optional<bool> cardTableViewShouldHighlightCardSponsor(VQUCardTableView&, Card) override;
    bool cardTableViewDidSelectCardSponsor(VQUCardTableView&, Card) override;

    // The base delegate: its own step, then the card kind's answer.
    void base_cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow&, long, long, const VQFCardRowIdentifierPtr&,
                                          const VQFCardIdentifierPtr&) override;
    bool respondsToConfigureCardTitle() const override { return true; }
    void base_cardTableViewConfigureCardTitle(VQUCardTableView&, VQUCardTitleConfiguration&,
                                              const VQFCardIdentifierPtr&) override;
    bool respondsToConfigureCardSponsorship() const override { return true; }
    void base_cardTableViewConfigureCardSponsorship(VQUCardTableView&, VQUCardSponsorshipConfiguration&,
                                                    const VQFCardIdentifierPtr&) override;
    void base_cardTableViewConfigureCardRowSeparator(VQUCardTableView&, VQUCardRowSeparatorConfiguration&, long, long,
                                                     const VQFCardRowIdentifierPtr&, const VQFCardIdentifierPtr&) override;
    void base_cardTableViewConfigureSponsorCardRowSeparator(VQUCardTableView&, VQUCardRowSeparatorConfiguration&,
                                                            const VQFCardIdentifierPtr&) override;
    std::optional<double> base_cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                                  double, const VQFCardIdentifierPtr&) override;
    bool base_cardTableViewShouldHighlightCardRowInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                           const VQFCardIdentifierPtr&) override;
    void base_cardTableViewDidHighlightCardRowInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                        const VQFCardIdentifierPtr&) override;
    void base_cardTableViewDidUnhighlightCardRowInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                          const VQFCardIdentifierPtr&) override;
    void base_cardTableViewDidSelectCardRowInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                     const VQFCardIdentifierPtr&) override;
    void base_cardTableViewWillDeselectCardRowInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                        const VQFCardIdentifierPtr&) override;
    void base_cardTableViewDidDeselectCardRowInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                       const VQFCardIdentifierPtr&) override;
    void base_cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                       const VQFCardIdentifierPtr&) override;
    void base_cardTableViewDidEndDisplayingCardRowInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                            const VQFCardIdentifierPtr&) override;
    bool base_cardTableViewShouldHighlightCardTitleForCardIdentifer(VQUCardTableView&, const VQFCardIdentifierPtr&) override;
    void base_cardTableViewDidHighlightCardTitleForCardIdentifer(VQUCardTableView&, const VQFCardIdentifierPtr&) override;
    void base_cardTableViewDidUnhighlightCardTitleForCardIdentifer(VQUCardTableView&, const VQFCardIdentifierPtr&) override;
    void base_cardTableViewDidSelectCardTitleForCardIdentifer(VQUCardTableView&, const VQFCardIdentifierPtr&) override;
    void base_cardTableViewWillDeselectCardTitleForCardIdentifer(VQUCardTableView&, const VQFCardIdentifierPtr&) override;
    void base_cardTableViewDidDeselectCardTitleForCardIdentifer(VQUCardTableView&, const VQFCardIdentifierPtr&) override;
    bool base_cardTableViewShouldHighlightCardSponsorForCardIdentifer(VQUCardTableView&, const VQFCardIdentifierPtr&) override;
    void base_cardTableViewDidHighlightCardSponsorForCardIdentifer(VQUCardTableView&, const VQFCardIdentifierPtr&) override;
    void base_cardTableViewDidUnhighlightCardSponsorForCardIdentifer(VQUCardTableView&, const VQFCardIdentifierPtr&) override;
    void base_cardTableViewDidSelectCardSponsorForCardIdentifer(VQUCardTableView&, const VQFCardIdentifierPtr&) override;
    void base_cardTableViewWillDeselectCardSponsorForCardIdentifer(VQUCardTableView&, const VQFCardIdentifierPtr&) override;
    void base_cardTableViewDidDeselectCardSponsorForCardIdentifer(VQUCardTableView&, const VQFCardIdentifierPtr&) override;
    std::vector<platform::ViewPtr> base_cardTableViewSwipeButtonsInSection(VQUCardTableView&, long, long, long,
                                                                           VQUCardSwipeSettings&,
                                                                           VQUCardSwipeExpansionSettings&) override;

protected:
    // The card's sponsor link when it has an action URL.
    std::shared_ptr<PeravoExternalLink> sponsorLinkWithAction() const;
    std::optional<std::string> pageLayoutId() const;
    // The display of an item shown in the card (positions and ad position 0, on this page's layout).
    void logItemDisplayEvent(const std::string& uiElement, const std::optional<std::string>& itemIDType,
                             const std::optional<std::string>& itemID);
    // An event about an item of the card, any impression, with its extra values.
    void logItemEvent(const std::string& uiElement, const std::string& impression, const std::optional<std::string>& itemIDType,
                      const std::optional<std::string>& itemID, const std::optional<platform::Dictionary>& extraParams);

private:
    void logTagImpression(const std::string& impression, const std::shared_ptr<VQFTag>& tag, long row, bool once);
    void logTagImpressionForItem(const std::string& impression, const PeravoItem& item, bool once);
    void sendEvent(VQUUiEvent event);
    // The event of a display or tap of an external link's row, with the row's item and the ad.
    VQUUiEvent externalRowEvent(const PeravoExternalLink& link, const std::string& uiElement, const std::string& impression,
                                long row, const std::shared_ptr<VQFAdTracking>& ad,
                                const std::optional<platform::Dictionary>& extraParams);

    bool isStarted_ = false;
    bool isStopped_ = false;
    std::weak_ptr<VQUCardPageController> owner_;
    std::shared_ptr<VQFCardContentDataSource> contentDataSource_;
    VQFCardIdentifierPtr cardIdentifier_;
    unsigned long cardPosition_ = 0;
    std::optional<std::string> logGAEventCardName_;
    std::map<std::string, std::map<std::string, std::set<std::string>>> internalRowItemGuards_;
    std::set<std::string> externalRowItemGuards_;
    std::set<std::string> genericGuards_;
    std::unique_ptr<VQAdTrackingManager> adTrackingManager_;
};
