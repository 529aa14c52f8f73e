#pragma once

#include "Classes/Model/VQFCardTypes.h"
#include "Classes/cards/VQFPageObject.h"
#include "Classes/cards/VQUCardControllerContainer.h"
#include "Classes/cards/VQUCardPageControllerDelegate.h"
#include "Classes/cards/VQUCardTableViewDataSource.h"
#include "Classes/cards/VQUCardTableViewDelegate.h"
#include "Classes/cards/VQUInsertCardConfig.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class VQFCardContentDataSource;
class VQFPageAttributes;
class VQFPageContentDataSource;
class VQFPageOptions;
class VQUCardController;
class VQUCardRow;

// Turns parsed pages into live cards: one container per shown card, in page order, fed to the
// page's card table. On every update it keeps the controllers whose card name and type recur,
// stops the ones that went and makes the new ones through the card controller registry; it tells
// each controller of its life (start after the table's first load, appear and disappear once per
// stay on screen, stop at most once and only after a start) and answers their requests to the
// table. Main thread only.
class VQUCardPageController : public VQUCardTableViewDataSource,
                              public VQUCardTableViewDelegate,
                              public std::enable_shared_from_this<VQUCardPageController> {
public:
    static constexpr long kNotFound = std::numeric_limits<long>::max();

    explicit VQUCardPageController(std::weak_ptr<VQUCardPageControllerDelegate> delegate = {});
    ~VQUCardPageController() override;

    // Nil or empty data does nothing; otherwise the page is parsed off the main queue and then
    // applied (also a page that parsed only in part). A list card whose element the shown page
    // has byte for byte is not built again: the shown card is kept, content and controller.
    void updateWithPageXMLData(const platform::Data& data);
    void updatePageDataSourceWithPageDataSource(const std::shared_ptr<VQFPageContentDataSource>& page);
    void insertCardsWithConfigurations(std::vector<VQUInsertCardConfig> configurations);

    std::shared_ptr<VQUCardController> cardControllerWithCardName(const std::string& name) const;
    std::shared_ptr<VQUCardController> cardControllerWithIndex(unsigned long index) const;
    VQUCardAppearanceDescriptorPtr cardAppearanceDescriptorForCardName(const std::string& name) const;
    VQUCardAppearanceDescriptorPtr cardAppearanceDescriptorWithIndex(unsigned long index) const;
    VQUCardAppearanceDescriptorPtr
    createCardSpecificAppearanceDescriptor(const VQFCardContentDataSource* contentDataSource) const;

    VQFPageObject pageSharedObjectForKey(const std::string& key) const;
    void setPageSharedObject(VQFPageObject object, const std::string& key);
    std::shared_ptr<VQFPageAttributes> pageAttributes() const;
    // The card's section among the cards that show anything; kNotFound for a card not here.
    long visibleIndexOfCardController(const VQUCardController& controller);

    void noteViewControllerViewWillAppear(bool animated);
    void noteViewControllerViewDidAppear(bool animated);
    void noteViewControllerViewWillDisappear(bool animated);
    void noteViewControllerViewDidDisappear(bool animated);

    // Requests of card controllers.
    void reloadCardDataWithCardIdentifier(const VQFCardIdentifierPtr& identifier, std::function<void()> dataBlock);
    void reconfigureCardWithCardIdentifier(const VQFCardIdentifierPtr& identifier, std::function<void()> dataBlock,
                                           double animationDuration);
    std::shared_ptr<VQUCardRow> visibleCardRowForIndexPath(const platform::IndexPath& path,
                                                           const VQFCardIdentifierPtr& identifier) const;
    bool isCardVisible(const VQUCardController& controller) const;
    void scrollToCardRowAtIndexPath(const platform::IndexPath& path, const VQUCardController& controller);
    void highlightCardForCardIdentifier(const VQFCardIdentifierPtr& identifier, bool animated);
    void unhighlightCardForCardIdentifier(const VQFCardIdentifierPtr& identifier, bool animated);

    std::shared_ptr<platform::ViewController> presentingViewController() const;
    std::shared_ptr<platform::NavigationController> navigationController() const;
    const std::shared_ptr<VQUCardTableView>& cardPresenterView() const { return cardTableView_; }
    const std::shared_ptr<VQUCardTableView>& cardTableView() const { return cardTableView_; }
    std::vector<std::shared_ptr<VQUCardController>> cardControllers() const;
    const std::vector<VQUCardControllerContainerPtr>& cardControllerContainers() const { return containers_; }
    const std::shared_ptr<VQFPageContentDataSource>& pageContentDataSource() const { return pageContentDataSource_; }
    const std::shared_ptr<VQFPageOptions>& pageOptions() const { return pageOptions_; }
    const VQUCardAppearanceDescriptorPtr& defaultAppearanceDescriptor() const { return defaultAppearanceDescriptor_; }
    std::shared_ptr<VQUCardPageControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQUCardPageControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    bool willLoadNewSetOfCards() const { return willLoadNewSetOfCards_; }
    // True while parsing or a table batch of this page is outstanding.
    bool hasPendingWork() const { return pendingParses_ > 0 || pendingBatches_ > 0; }
    // True when the page applied last did not parse whole.
    bool lastParseFailed() const { return lastParseFailed_; }

    void properlyStartCardController(VQUCardControllerContainer& container);
    void properlyStopCardController(VQUCardControllerContainer& container);

    // The card table's data source.
    std::shared_ptr<VQUCardDataSource> cardTableViewDataSourceForCardWithCardIdentifier(VQUCardTableView&,
                                                                                        const VQFCardIdentifierPtr&) override;
    VQFCardIdentifierPtr cardTableViewCardIdentifierForCardAtIndex(VQUCardTableView&, long index) override;
    long numberOfCardsInCardTableView(VQUCardTableView&) override { return long(containers_.size()); }
    VQUCardAppearanceDescriptorPtr cardTableViewAppearanceDescriptorForCardWithIdentifier(VQUCardTableView&,
                                                                                          const VQFCardIdentifierPtr&) override;
    bool cardTableViewCardShowsAsBefore(VQUCardTableView&, const VQFCardIdentifierPtr& identifier) override;

    // The card table's delegate.
    std::shared_ptr<VQUCardBaseDelegate> cardTableViewDelegateForCardWithCardIdentifier(VQUCardTableView&,
                                                                                        const VQFCardIdentifierPtr&) override;
    void cardTableViewDidFinishLoading(VQUCardTableView&) override;
    void cardTableViewWillDisplayCardWithCardIdentifier(VQUCardTableView&, const VQFCardIdentifierPtr&) override;
    void cardTableViewDidEndDisplayingCardWithCardIdentifier(VQUCardTableView&, const VQFCardIdentifierPtr&) override;
    void cardTableViewWillDisplayCardTitleRowWithCardIdentifier(VQUCardTableView&, const VQFCardIdentifierPtr&) override;
    void cardTableViewDidEndDisplayingCardTitleRowWithCardIdentifier(VQUCardTableView&, const VQFCardIdentifierPtr&) override;
    void cardTableViewWillDisplaySponsorshipRowWithCardIdentifier(VQUCardTableView&, const VQFCardIdentifierPtr&) override;
    void cardTableViewDidEndDisplayingSponsorshipRowWithCardIdentifier(VQUCardTableView&, const VQFCardIdentifierPtr&) override;
    void cardTableViewDidDetectTouchDown(VQUCardTableView&) override;
    std::optional<double> cardTableViewGapAboveCard(VQUCardTableView&, const VQFCardIdentifierPtr&,
                                                    const std::vector<VQFCardIdentifierPtr>&) override;

private:
    // Parses a page for its turn; keeping the shown cards its bytes repeat, if asked.
    void parse(platform::Data data, std::uint64_t ticket, bool keepingShownCards);
    // Applies the finished parses that are next in the order their XMLs were given.
    void applyParsedPagesInOrder();
    VQUCardControllerContainerPtr containerAt(const VQFCardIdentifierPtr& identifier) const;
    // A new container for the card, or none when the card is left out.
    VQUCardControllerContainerPtr makeContainer(const std::shared_ptr<VQFCardContentDataSource>& content, VQFCardType type,
                                                long identifierSeed);
    void createCardTableView();
    void updateTable(std::vector<VQUCardControllerContainerPtr> newContainers);
    bool insertCard(const std::string& cardTypeString, const std::shared_ptr<VQFCardContentDataSource>& content,
                    unsigned long index);
    void holdAfterBatches();
    void willDisplay(const VQFCardIdentifierPtr& identifier, unsigned long VQUCardControllerContainer::*state,
                     void (VQUCardController::*message)());
    void didEndDisplaying(const VQFCardIdentifierPtr& identifier, unsigned long VQUCardControllerContainer::*state,
                          void (VQUCardController::*message)());

    platform::SequenceChecker sequence_;
    bool willLoadNewSetOfCards_ = false;
    std::weak_ptr<VQUCardPageControllerDelegate> delegate_;
    std::shared_ptr<VQFPageOptions> pageOptions_;
    VQUCardAppearanceDescriptorPtr defaultAppearanceDescriptor_;
    std::vector<VQUCardControllerContainerPtr> containers_;
    // The controllers of containers_, remade when they differ: every card's gap asks for them.
    mutable std::vector<std::shared_ptr<VQUCardController>> cardControllersInOrder_;
    const std::vector<std::shared_ptr<VQUCardController>>& currentCardControllers() const;
    std::shared_ptr<VQUCardTableView> cardTableView_;
    std::shared_ptr<VQFPageContentDataSource> pageContentDataSource_;
    int pendingParses_ = 0;
    // Each page parses on a thread of its own, so a later XML may finish first: results wait here
    // until every XML given before them has been applied.
    std::uint64_t parsesStarted_ = 0;
    std::uint64_t parsesApplied_ = 0;
    std::map<std::uint64_t, std::pair<std::shared_ptr<VQFPageContentDataSource>, bool>> parsedOutOfOrder_;
    bool lastParseFailed_ = false;
    int pendingBatches_ = 0;
};
