#pragma once

#include "Classes/cards/VQFPageObject.h"
#include "Classes/cards/VQUCardPageControllerDelegate.h"
#include "Classes/cards/VQUInsertCardConfig.h"
#include "Classes/cards/VQUQuilloCommandHandling.h"
#include "Classes/ui/VQViewController.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/foundation/Value.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class VQAdTrackingManager;
class VQDPlaylistItem;
class VQUCardPageController;
class VQUTransitionImageView;

namespace platform {
class OperationQueue;
}

// The base of every page made of server-described cards. It owns the page's card page
// controller and is its delegate; its page data go to the cards as shared page objects before
// every update; it counts the parsed page XMLs (0 none, 1 one, 2 more) and, from the second on,
// sets the page's background, reports its ad, and starts auto-play once. It fetches page XML
// (or takes the opener's override text instead) and logs UI events with the page's layout.
// Main thread only.
class VQUPageViewController : public VQViewController, public VQUCardPageControllerDelegate, public VQUQuilloCommandHandling {
public:
    using FetchCompletion = std::function<void(const std::optional<platform::Data>&)>;

    VQUPageViewController();
    ~VQUPageViewController() override;
    std::string className() const override { return "VQUPageViewController"; }

    const std::shared_ptr<VQUCardPageController>& pageController() const { return pageController_; }
    unsigned long pageUpdateState() const { return pageUpdateState_; }
    const std::optional<std::string>& overrideFetchedXMLWith() const { return overrideFetchedXMLWith_; }
    void setOverrideFetchedXMLWith(std::optional<std::string> xml) { overrideFetchedXMLWith_ = std::move(xml); }
    const std::shared_ptr<VQUTransitionImageView>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<platform::OperationQueue>& operationQueue() const { return operationQueue_; }
    VQAdTrackingManager& adTrackingManager();

    // Stored only for a non-empty key and an object; none for an empty key.
    void setPageData(VQFPageObject object, const std::string& key);
    VQFPageObject pageDataForKey(const std::string& key) const;

    // The override text at once, UTF-8; else a GET whose completion, on the main queue, gets
    // the body of a 200 or 201 answer with a body and none otherwise. A cancelled fetch calls
    // nothing.
    void fetchXMLWithURLOrOverrideXML(const std::string& url, FetchCompletion completion);
    void insertCardsWithConfigurations(std::vector<VQUInsertCardConfig> configurations);
    // The playlist of the first card, from the top, that offers one; empty when none does.
    std::vector<std::shared_ptr<VQDPlaylistItem>> firstPlayablePlaylist() const;
    // The assistant's playlist context of the page: the first card's, from the top, that has one.
    std::optional<platform::Dictionary> quilloPlaylistIDs() const;
    // A card's context changed or it leaves (`leaving`, left out): the page's answer is
    // recomputed so the assistant hears the first card's rather than the last to speak.
    void refreshQuilloPlaylistIDs(const VQUCardController* leaving = nullptr);

    // The page as an assistant command's target: a numbered track of its cards' lists, and
    // "play" of its first list or, without one, of the first card that takes it.
    std::optional<bool> supportsQuilloCommand(const VQFQuilloCommand& command) const override;
    bool executeQuilloCommand(const VQFQuilloCommand& command, std::function<void()> completion) override;
    // Offers the command to each card in turn, each after the previous one answered; the
    // completion hears whether one took it.
    void passDownCommandToCards(const VQFQuilloCommand& command, std::function<void(bool)> completion);
    void handlePlayNumberedTrackCommand(const VQFQuilloCommand& command, std::function<void()> completion);
    // Scrolls the card table to its top, animated; the completion (may be empty) runs once that
    // animation has ended.
    void scrollToTopWithCompletionHandler(std::function<void()> completion);
    // True while the page waits for its fetch or its card page controller for a parse or batch.
    virtual bool isBusy() const;

    // Hooks.
    virtual void cardPageControllerDidCreateCardTableView(const std::shared_ptr<VQUCardTableView>&) {}
    virtual void cardPageControllerFailedToParseData() {}
    virtual void cardPageControllerDidUpdatePage();
    virtual void cardPageControllerDidFinishParsingPageData();
    virtual void cardPageControllerWillUpdatePage() {}
    virtual double gapAboveCard(const VQUCardController&, long /*cardIndex*/,
                                const std::vector<std::shared_ptr<VQUCardController>>&) {
        return -1;
    }
    void setupPageBackgroundColorAndImage();
    void autoPlayFirstTrack();
    // The page's "commands", their "@name" arguments replaced by the page objects of that name,
    // run on the visible screen with the latest conversation state.
    void processQuilloCommands();

    // UI events with the page's identity, item and layout; displays log on every call.
    void logScrollWithType(const std::string& type, const std::optional<platform::Dictionary>& extraParams = std::nullopt);
    void logInternalRowItemDisplayWithType(const std::string& type, long row = -1,
                                           const std::optional<platform::Dictionary>& extraParams = std::nullopt);
    void logInternalRowItemTapWithType(const std::string& type, const std::optional<std::string>& destination, long row = -1,
                                       const std::optional<platform::Dictionary>& extraParams = std::nullopt);

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // The card page controller's delegate.
    std::shared_ptr<platform::ViewController> cardPageControllerOwnerViewController(VQUCardPageController&) override;
    std::shared_ptr<platform::NavigationController> cardPageControllerOwnerNavigationController(VQUCardPageController&) override;
    void cardPageControllerCreatedCardTableView(VQUCardPageController&, const std::shared_ptr<VQUCardTableView>&) override;
    void cardPageControllerDidFinishParsingPageData(VQUCardPageController&) override;
    void cardPageControllerWillUpdatePage(VQUCardPageController&) override;
    void cardPageControllerDidUpdatePage(VQUCardPageController&) override;
    std::optional<double> cardPageControllerGapAboveCard(VQUCardPageController&, const VQUCardController&, long,
                                                         const std::vector<std::shared_ptr<VQUCardController>>&) override;

protected:
    // A card page's ads go to a VQAdTrackingManager, which adTrackingManager() answers.
    std::unique_ptr<VQUAdTracker> makeAdTracker() const final;
    void logEvent(const std::string& type, const std::string& impression, long row, const std::optional<std::string>& destination,
                  const std::optional<platform::Dictionary>& extraParams);

    platform::SequenceChecker sequence_;

private:
    class DelegateLink;

    std::map<std::string, VQFPageObject, std::less<>> pageData_;
    std::shared_ptr<platform::OperationQueue> operationQueue_;
    std::shared_ptr<DelegateLink> delegateLink_;
    std::shared_ptr<VQUCardPageController> pageController_;
    unsigned long pageUpdateState_ = 0;
    std::optional<std::string> overrideFetchedXMLWith_;
    std::shared_ptr<VQUTransitionImageView> backgroundImageView_;
    bool autoPlayed_ = false;
    int pendingFetches_ = 0;
};
