/*
 * Shows a page from a local template first and then from the server, and keeps asking while the
 * fetch fails. fetchPage passes data to the page controller, whose callbacks place the table, set
 * the title and pick the background; without data it goes to fetchFailed, which informs the user
 * and arms scheduleRetry. The fields fetchFailed_, onScreen_ and retryTimer_ steer that loop: it
 * runs only after a failure, only on screen and with one timer at a time. The gap methods at the
 * end give subclasses a shared rule for the space above cards.
 */
#include "Classes/cardkinds/pages/VQUGenericPageViewController.h"

#include "Classes/cardkinds/lists/VQUListCardController.h"
#include "Classes/cardkinds/pages/VQUPageUnreachableView.h"
#include "Classes/cardkinds/sidescrolling/VQUImageCardController.h"
#include "Classes/cards/VQFPageAttributes.h"
#include "Classes/cards/VQFPageContentDataSource.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUPageRequest.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <algorithm>

VQUGenericPageViewController::VQUGenericPageViewController(std::string templatePath, std::optional<std::string> fetchURL,
                                                           std::optional<std::string> pageName, bool shouldDoServerUpdate,
                                                           bool showBannerAd)
    : templatePath_(std::move(templatePath)), fetchURL_(std::move(fetchURL)), shouldDoServerUpdate_(shouldDoServerUpdate),
      showBannerAd_(showBannerAd) {
    setPageName(std::move(pageName));
    // Operations on the page's queue run one at a time, so two of them don't overlap.
    operationQueue()->setMaxConcurrentOperationCount(1);
}

std::shared_ptr<platform::ViewController> VQUGenericPageViewController::build(const VQUPageRequest& request) {
    return std::make_shared<VQUGenericPageViewController>(request.templatePath, request.fetchURL, request.pageName,
                                                          request.shouldDoServerUpdate, request.showBannerAd);
}

void VQUGenericPageViewController::viewDidLoad() {
    VQUPageViewController::viewDidLoad();
    const auto pageTitle = pageDataForKey("page_title");
    // The pointer form of any_cast gives null for an absent value or one of another type, where
    // the reference form would throw.
    if (const auto* text = std::any_cast<std::string>(&pageTitle)) setTitle(*text);
    if (!templatePath_.empty()) {
        // The template goes in before the fetch starts, so its cards can stand in while the server
        // answers and remain if it doesn't. An unreadable file is passed over.
        if (auto data = platform::FileManager::contentsOfFile(templatePath_)) pageController()->updateWithPageXMLData(*data);
    }
    if (shouldDoServerUpdate_) fetchPage();
}

void VQUGenericPageViewController::fetchPage(bool userAsked) {
    // A waiting timer is dropped first, so a tap on retry or a return to the screen doesn't lead
    // to a second request from the timer.
    cancelRetry();
    std::weak_ptr<platform::ViewController> weakSelf = weak_from_this();
    fetchXMLWithURLOrOverrideXML(VQServerHosts::secureAPIBaseURL() + "?" + fetchURL_.value_or(""),
                                 [weakSelf, userAsked](const std::optional<platform::Data>& data) {
                                     auto self = std::static_pointer_cast<VQUGenericPageViewController>(weakSelf.lock());
                                     // The page may be gone by the time the answer comes; the weak
                                     // pointer then locks to null and the answer is dropped.
                                     if (!self) return;
                                     if (data) {
                                         // Failure state and the unreachable view are cleared
                                         // before the data is handed on, so the callbacks of the
                                         // update already see a page that has recovered, and the
                                         // next failure counts as a first one again.
                                         self->fetchFailed_ = false;
                                         self->removeUnreachableView();
                                         self->pageController()->updateWithPageXMLData(*data);
                                         return;
                                     }
                                     self->fetchFailed(userAsked);
                                 });
}

void VQUGenericPageViewController::fetchFailed(bool userAsked) {
    sequence_.checkCalledOnValidSequence();
    // Read before the flag is set. A first failure calls the failure hook and shows the alert; a
    // second one from the timer does neither; one after a tap on the button shows the alert again
    // but leaves out the hook, which subclasses use for one-time work such as a reveal.
    const bool firstFailure = !fetchFailed_;
    fetchFailed_ = true;
    if (firstFailure) cardPageControllerFailedToParseData();
    // A retry of its own that fails again tells nothing new.
    if (firstFailure || userAsked) showDefaultNetworkErrorAlert();
    // The view is for a page without cards: cards from the template or an earlier fetch stay
    // visible instead. The pointer check keeps repeated failures from stacking several views.
    if (!unreachableView_ && pageController()->cardControllerContainers().empty()) {
        const auto& content = contentView() ? contentView() : view();
        unreachableView_ = std::make_shared<VQUPageUnreachableView>(content->bounds());
        std::weak_ptr<platform::ViewController> weakSelf = weak_from_this();
        unreachableView_->retryButton()->addTarget(
            this,
            [weakSelf](platform::Control&) {
                if (auto self = std::static_pointer_cast<VQUGenericPageViewController>(weakSelf.lock())) self->fetchPage(true);
            },
            platform::ControlEventTouchUpInside);
        addContentSubview(unreachableView_);
    }
    scheduleRetry();
}

void VQUGenericPageViewController::scheduleRetry() {
    // These checks let callers ask at any time: off screen, without a failure or with a timer
    // already waiting, nothing is armed.
    if (!onScreen_ || !fetchFailed_ || retryTimer_) return;
    std::weak_ptr<platform::ViewController> weakSelf = weak_from_this();
    retryTimer_ = platform::DispatchQueue::main()->after(kRetryInterval, [weakSelf] {
        auto self = std::static_pointer_cast<VQUGenericPageViewController>(weakSelf.lock());
        if (!self) return;
        // Must come before the calls below: with the fired timer still stored, scheduleRetry would
        // take it for a waiting one and return, and the retries would end.
        self->retryTimer_.reset();
        // Checked again, because the page can have left the screen or loaded during the wait.
        if (!self->onScreen_ || !self->fetchFailed_) return;
        // Still parsing or laying out what it has: the next turn asks.
        if (self->isBusy()) {
            self->scheduleRetry();
            return;
        }
        self->fetchPage(false);
    });
}

void VQUGenericPageViewController::cancelRetry() {
    if (retryTimer_) retryTimer_->cancel();
    // Cancelling isn't enough; the pointer has to be empty for scheduleRetry to arm a new timer.
    retryTimer_.reset();
}

// Keeps a toast readable: when it sits in the same parent, the new view goes right below it. That
// matters in fetchFailed, which shows the alert before it adds the unreachable view.
void VQUGenericPageViewController::addContentSubview(const platform::ViewPtr& subview) {
    const auto& content = contentView() ? contentView() : view();
    if (const auto& toast = toastView(); toast && toast->superview() == content)
        content->insertSubviewBelow(subview, toast);
    else
        content->addSubview(subview);
}

void VQUGenericPageViewController::removeUnreachableView() {
    if (!unreachableView_) return;
    unreachableView_->removeFromSuperview();
    unreachableView_.reset();
}

void VQUGenericPageViewController::viewDidAppear(bool animated) {
    VQUPageViewController::viewDidAppear(animated);
    // Set before the retry below, since scheduleRetry refuses to arm while the page counts as off
    // screen.
    onScreen_ = true;
    if (!fetchFailed_) return;
    // Back on screen after a failure: ask again at once rather than show what was missing.
    if (isBusy())
        scheduleRetry();
    else
        fetchPage(false);
}

void VQUGenericPageViewController::viewWillDisappear(bool animated) {
    VQUPageViewController::viewWillDisappear(animated);
    // A request still under way may fail after this. With the flag off it arms no timer, but
    // fetchFailed_ stays set and viewDidAppear picks the retry up.
    onScreen_ = false;
    cancelRetry();
}

void VQUGenericPageViewController::showDefaultNetworkErrorAlert() {
    didShowNetworkError_ = true;
    showToastMessage(VQULocalizedString::accountErrorNetworkErrorTitleStringKey(), true);
}

void VQUGenericPageViewController::cardPageControllerDidCreateCardTableView(const std::shared_ptr<VQUCardTableView>& table) {
    const auto& content = contentView() ? contentView() : view();
    // The navigation bar is drawn over the page's top: the cards start under it.
    platform::Rect frame = content->bounds();
    if (auto navigation = navigationController(); navigation && !navigation->isNavigationBarHidden()) {
        const double top = platform::Screen::statusBarHeight() + platform::NavigationBar::kHeight;
        frame.origin.y += top;
        // The height shrinks by what the origin moved, so the table's bottom stays at the
        // content's. If the bars take 64 of 568, the table starts at 64 and is 504 high; content
        // lower than the bars gives 0 instead of a negative height.
        frame.size.height = std::max(0.0, frame.size.height - top);
    }
    table->setFrame(frame);
    table->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    table->tableView()->setBackgroundColor(platform::Color::clearColor());
    addContentSubview(table);
}

void VQUGenericPageViewController::cardPageControllerDidUpdatePage() {
    VQUPageViewController::cardPageControllerDidUpdatePage();
    const auto attributes = pageController()->pageAttributes();
    std::optional<std::string> title = attributes ? attributes->pageTitle() : std::nullopt;
    // The page's own title wins, and the opener's page_title steps in when that is missing or
    // empty. If neither exists, setTitle isn't called and the present title stays.
    if (!title || title->empty()) {
        const auto object = pageDataForKey("page_title");
        if (const auto* text = std::any_cast<std::string>(&object)) title = *text;
    }
    if (title) setTitle(*title);
    const VQFPageType type = attributes ? attributes->pageType() : 0;
    if (type == VQFPageTypeList || type == VQFPageTypeCustomList) changeTableViewBackgroundColorToCardBackgroundColor();
}

void VQUGenericPageViewController::changeTableViewBackgroundColorToCardBackgroundColor() {
    const auto& containers = pageController()->cardControllerContainers();
    const auto& table = pageController()->cardTableView();
    // Calling back() on an empty container list is undefined, so a page without cards keeps its
    // background.
    if (containers.empty() || !table) return;
    // Taking the last card's colour lets the area below it look like a continuation of that card.
    table->tableView()->setBackgroundColor(containers.back()->appearanceDescriptor->backgroundColor());
}

double VQUGenericPageViewController::gapAboveCardBelow(double covered, const VQUCardController& card, long cardIndex,
                                                       const std::vector<std::shared_ptr<VQUCardController>>& all) {
    // The qualified name switches off virtual dispatch. An override of gapAboveCard that calls
    // this method would otherwise be called back from here without end.
    const double gap = VQUGenericPageViewController::gapAboveCard(card, cardIndex, all);
    if (cardIndex != 0) return gap;
    // -1 asks for the table's own gap between cards.
    const auto& table = pageController()->cardTableView();
    // With 20 points covered, a gap of 10 gives 30, and -1 with a table gap of 8 gives 28. A gap
    // of 0 is a real answer and gives 20. Without a table, -1 adds nothing.
    return covered + (gap >= 0 ? gap : table ? table->interCardGap() : 0);
}

// Gives 0 for the two layouts that should sit flush, a lone list or an image followed by a list,
// and no value for the rest. List before image, or a third card, leaves the choice to the caller.
std::optional<double>
VQUGenericPageViewController::listPageGapAboveCard(VQFPageType pageType,
                                                   const std::vector<std::shared_ptr<VQUCardController>>& all) {
    if (pageType != VQFPageTypeList && pageType != VQFPageTypeCustomList) return std::nullopt;
    auto isList = [](const std::shared_ptr<VQUCardController>& c) {
        return std::dynamic_pointer_cast<VQUListCardController>(c) != nullptr;
    };
    if (all.size() == 1 && isList(all[0])) return 0.0;
    if (all.size() == 2 && std::dynamic_pointer_cast<VQUImageCardController>(all[0]) && isList(all[1])) return 0.0;
    return std::nullopt;
}

double VQUGenericPageViewController::gapAboveCard(const VQUCardController& card, long cardIndex,
                                                  const std::vector<std::shared_ptr<VQUCardController>>& all) {
    const auto attributes = pageController()->pageAttributes();
    // The condition tests whether a value is present, not whether it is non-zero, so a gap of 0 is
    // returned here and doesn't fall through to the base class.
    if (auto gap = listPageGapAboveCard(attributes ? attributes->pageType() : 0, all)) return *gap;
    return VQUPageViewController::gapAboveCard(card, cardIndex, all);
}
