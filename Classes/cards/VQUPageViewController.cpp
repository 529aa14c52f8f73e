/*
 * Runs a screen of server-described cards around one card page controller, which reports back
 * through a link object that forwards to the page. The page XML comes from a queued fetch or from
 * the opener's override; each finished parse raises a counter, and once that reaches 2 every
 * update applies background, ad and commands. Objects stored on the page are copied to the
 * controller before each update, so they must be set by then to reach it. Assistant commands
 * search the controller's cards from the top for a playlist or a card that accepts. Fetches end
 * with the page: the destructor cancels them.
 */
#include "Classes/cards/VQUPageViewController.h"

#include "Classes/Model/VQFQuilloCommand.h"
#include "Classes/cards/VQFPageOptions.h"

#include "Classes/Model/VQFAdTracking.h"
#include "Classes/cards/VQAdTrackingManager.h"
#include "Classes/cards/VQFPageAttributes.h"
#include "Classes/cards/VQUCardController.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUUiEventRecorder.h"
#include "Classes/net/VQDGrabberOperation.h"
#include "Classes/net/VQFImageManager.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/NSString+VQImageURL.h"
#include "Classes/ui/UIColor+VQF.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "PlayerSDK/VQDGenericPlaylist.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/ui/AnimationTransaction.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenTrace.h"

// The card page controller holds its delegate weakly; this link is owned by the page alone, so
// it goes with the page.
class VQUPageViewController::DelegateLink : public VQUCardPageControllerDelegate {
public:
    explicit DelegateLink(VQUPageViewController& page) : page_(page) {}
    std::shared_ptr<platform::ViewController> cardPageControllerOwnerViewController(VQUCardPageController& c) override {
        return page_.cardPageControllerOwnerViewController(c);
    }
    std::shared_ptr<platform::NavigationController>
    cardPageControllerOwnerNavigationController(VQUCardPageController& c) override {
        return page_.cardPageControllerOwnerNavigationController(c);
    }
    void cardPageControllerCreatedCardTableView(VQUCardPageController& c, const std::shared_ptr<VQUCardTableView>& t) override {
        page_.cardPageControllerCreatedCardTableView(c, t);
    }
    void cardPageControllerDidFinishParsingPageData(VQUCardPageController& c) override {
        page_.cardPageControllerDidFinishParsingPageData(c);
    }
    void cardPageControllerWillUpdatePage(VQUCardPageController& c) override { page_.cardPageControllerWillUpdatePage(c); }
    void cardPageControllerDidUpdatePage(VQUCardPageController& c) override { page_.cardPageControllerDidUpdatePage(c); }
    void cardPageControllerDidDetectTouchDown(VQUCardPageController& c) override {
        page_.cardPageControllerDidDetectTouchDown(c);
    }
    std::optional<double> cardPageControllerGapAboveCard(VQUCardPageController& c, const VQUCardController& card, long index,
                                                         const std::vector<std::shared_ptr<VQUCardController>>& all) override {
        return page_.cardPageControllerGapAboveCard(c, card, index, all);
    }

private:
    // A plain reference, as a shared pointer here would make page and link own each other and keep
    // both alive.
    VQUPageViewController& page_;
};

// While the constructor runs, no shared pointer owns the page yet, so it cannot hand the
// controller a weak pointer to itself; the link, shared from the start, takes that place. Members
// are built in declaration order, so delegateLink_ must stay declared before pageController_,
// which is constructed from it.
VQUPageViewController::VQUPageViewController()
    : operationQueue_(platform::OperationQueue::create("com.varnello.page_fetch")),
      delegateLink_(std::make_shared<DelegateLink>(*this)),
      pageController_(std::make_shared<VQUCardPageController>(delegateLink_)) {
    // The page is its cards' player container: header rows give their toolbars the item.
    pageController_->pageOptions()->setAudioPlayerContainer(std::weak_ptr<DelegateLink>(delegateLink_));
}

// Cancelling matters for fetches still under way: their completion block checks isCancelled, so a
// caller's completion is not run on behalf of a page that is gone.
VQUPageViewController::~VQUPageViewController() {
    pageController_->pageOptions()->setAudioPlayerContainer({});
    operationQueue_->cancelAllOperations();
}

// The cast is unchecked and relies on makeAdTracker being final: no subclass can supply another
// kind of tracker.
VQAdTrackingManager& VQUPageViewController::adTrackingManager() {
    return static_cast<VQAdTrackingManager&>(VQViewController::adTrackingManager());
}

std::unique_ptr<VQUAdTracker> VQUPageViewController::makeAdTracker() const { return std::make_unique<VQAdTrackingManager>(); }

void VQUPageViewController::scrollToTopWithCompletionHandler(std::function<void()> completion) {
    sequence_.checkCalledOnValidSequence();
    // The transaction is opened and committed even when there is no table to scroll, so each begin
    // keeps its matching commit.
    platform::AnimationTransaction::begin();
    if (completion) platform::AnimationTransaction::setCompletionBlock(std::move(completion));
    if (const auto& cards = pageController_->cardTableView(); cards && cards->tableView())
        cards->tableView()->setContentOffset({0, 0}, true);
    platform::AnimationTransaction::commit();
}

void VQUPageViewController::setPageData(VQFPageObject object, const std::string& key) {
    // An empty object does not remove an earlier one under the same key: the method returns before
    // the map is touched. A non-empty one replaces it, and reaches the controller at the next
    // update.
    if (key.empty() || !object.has_value()) return;
    pageData_[key] = std::move(object);
}

VQFPageObject VQUPageViewController::pageDataForKey(const std::string& key) const {
    // An unknown key gives an object without a value, so callers test has_value. The lookup does
    // not add an entry, and it sees only what setPageData stored, not the controller's shared
    // objects.
    auto found = pageData_.find(key);
    return found == pageData_.end() ? VQFPageObject() : found->second;
}

void VQUPageViewController::fetchXMLWithURLOrOverrideXML(const std::string& url, FetchCompletion completion) {
    sequence_.checkCalledOnValidSequence();
    // The override answers before this method returns, so callers must be ready for the completion
    // to run inside their own call. It does not count as a pending fetch. Even an empty override
    // text is used, and gives empty data rather than none.
    if (overrideFetchedXMLWith_) {
        if (completion) completion(platform::Data(overrideFetchedXMLWith_->begin(), overrideFetchedXMLWith_->end()));
        return;
    }
    auto operation = VQDGrabberOperation::initWithURL(url);
    // The queue lets the operation go before its completion runs on the main queue: the block
    // holds it until then, and lets it go when it runs.
    auto held = std::make_shared<std::shared_ptr<VQDGrabberOperation>>(operation);
    std::weak_ptr<platform::ViewController> weakPage = weak_from_this();
    // Counted before the operation is queued and uncounted in its completion block, so isBusy
    // covers the whole wait. The block holds the page weakly: a slow fetch does not keep a closed
    // screen alive.
    ++pendingFetches_;
    operation->setCompletionBlock([held, weakPage, completion = std::move(completion)] {
        // Emptying held breaks the ring of operation, block and held pointer. The local op then
        // keeps the operation alive to the end of the block, which still reads its status and
        // body.
        auto op = std::exchange(*held, nullptr);
        auto page = std::static_pointer_cast<VQUPageViewController>(weakPage.lock());
        // Lowered before the cancel check, so a cancelled fetch whose block runs does not leave
        // the page busy.
        if (page) --page->pendingFetches_;
        if (!completion || !op || op->isCancelled()) return;
        const auto& body = op->responseData();
        const auto status = op->responseStatus();
        // A 200 with an empty body counts as a failure, just like a 404: the caller gets none for
        // both and cannot tell them apart.
        if (body && !body->empty() && (status == 200 || status == 201))
            completion(*body);
        else
            completion(std::nullopt);
    });
    operationQueue_->addOperation(operation);
}

bool VQUPageViewController::isBusy() const {
    // The page's own fetches and the controller's work are tested first; after that a single busy
    // card is enough to make the whole page busy.
    if (pendingFetches_ > 0 || pageController_->hasPendingWork()) return true;
    for (const auto& card : pageController_->cardControllers())
        if (card->isBusy()) return true;
    return false;
}

void VQUPageViewController::insertCardsWithConfigurations(std::vector<VQUInsertCardConfig> configurations) {
    pageController_->insertCardsWithConfigurations(std::move(configurations));
}

std::vector<std::shared_ptr<VQDPlaylistItem>> VQUPageViewController::firstPlayablePlaylist() const {
    // Lists of several cards are not joined. The cards are asked anew on each call, so the answer
    // follows them as they come and go.
    for (const auto& card : pageController_->cardControllers())
        if (auto items = card->playlistItems(); !items.empty()) return items;
    return {};
}

std::optional<platform::Dictionary> VQUPageViewController::quilloPlaylistIDs() const {
    for (const auto& card : pageController_->cardControllers())
        if (auto ids = card->quilloPlaylistIDs()) return ids;
    return std::nullopt;
}

void VQUPageViewController::refreshQuilloPlaylistIDs(const VQUCardController* leaving) {
    std::optional<platform::Dictionary> first;
    // The leaving card may still be in the controller's list at this point, so it is skipped by
    // address. If no other card has a context, first stays empty and the page's earlier value is
    // replaced by none.
    for (const auto& card : pageController_->cardControllers())
        if (card.get() != leaving)
            if ((first = card->quilloPlaylistIDs())) break;
    setQuilloPlaylistIDs(*this, std::move(first));
}

// Assistant commands.

namespace {

bool isPlayCommand(const VQFQuilloCommand& command) {
    return command.type() == VQFQuilloCommandType::DoPlayerCommand && command.subtype() == VQFQuilloCommandSubtype::play;
}

// Offers the command to the cards from `index` on, one after another.
void offerToCards(std::shared_ptr<const VQFQuilloCommand> command, std::vector<std::shared_ptr<VQUCardController>> cards,
                  std::size_t index, std::function<void(bool)> completion) {
    // Running past the last card is the refusal; a page without cards therefore answers false at
    // once.
    if (index >= cards.size()) return completion(false);
    auto card = cards[index];
    // The list is a copy, so cards added or removed before an answer arrives do not shift the
    // index, and each card stays alive until its turn. With three cards of which the second
    // accepts, cards 0 and 1 are asked, the completion hears true, and card 2 is not asked. A
    // refusal moves the captures on to the next round, so a card must answer only once.
    card->executeQuilloCommand(*command, [command, cards = std::move(cards), index, completion](bool handled) mutable {
        if (handled) return completion(true);
        offerToCards(std::move(command), std::move(cards), index + 1, std::move(completion));
    });
}

} // namespace

std::optional<bool> VQUPageViewController::supportsQuilloCommand(const VQFQuilloCommand& command) const {
    if (isPlayCommand(command) && !firstPlayablePlaylist().empty()) return true;
    // None rather than false leaves the question open: a play command without a playlist may still
    // be taken by a card, which shows only when executeQuilloCommand offers it round.
    return std::nullopt;
}

// True means the command was taken and the completion handed on; false means nothing was started
// and the completion has not run, so the caller can still handle the command itself. The three
// hooks are checked before any branch is entered, so a page lacking one of them takes no command
// at all.
bool VQUPageViewController::executeQuilloCommand(const VQFQuilloCommand& command, std::function<void()> completion) {
    const auto& hooks = VQUCardPageHooks::current();
    if (!hooks.playPlaylistItem || !hooks.quilloFailureResponse || !hooks.baseQuilloCommand) return false;
    if (command.type() == VQFQuilloCommandType::PlayNumberedTrack) {
        handlePlayNumberedTrackCommand(command, std::move(completion));
        return true;
    }
    if (!isPlayCommand(command)) return false;
    // A playlist on any card wins over the cards' own handling: the command is offered round only
    // when no card has a list.
    if (auto playlist = firstPlayablePlaylist(); !playlist.empty()) {
        hooks.playPlaylistItem(command, playlist.front(), playlist, std::move(completion));
        return true;
    }
    // Cards answer later: the command is kept alive until the last one has. One that nothing
    // holds cannot wait for them and is left to the common handling.
    auto held = command.weak_from_this().lock();
    if (!held) return false;
    passDownCommandToCards(command, [held, completion = std::move(completion)](bool handled) {
        if (handled) return completion();
        // The hooks are looked up again here because the cards may answer after
        // executeQuilloCommand has returned. If the common handling is no longer set by then, the
        // completion still runs, so the command does not stay unanswered.
        if (const auto& base = VQUCardPageHooks::current().baseQuilloCommand) return base(*held, completion);
        completion();
    });
    return true;
}

void VQUPageViewController::passDownCommandToCards(const VQFQuilloCommand& command, std::function<void(bool)> completion) {
    sequence_.checkCalledOnValidSequence();
    auto held = command.weak_from_this().lock();
    if (!held) return completion(false);
    offerToCards(std::move(held), pageController_->cardControllers(), 0, std::move(completion));
}

void VQUPageViewController::handlePlayNumberedTrackCommand(const VQFQuilloCommand& command, std::function<void()> completion) {
    const auto& hooks = VQUCardPageHooks::current();
    auto number = command.argWithName("track_number");
    const auto text = number ? number->stringValue() : std::nullopt;
    if (text) {
        const std::int64_t n = platform::Value(*text).integerValue();
        auto relative = command.argWithName("relative_to");
        const bool fromEnd = relative && relative->stringValue() == "tail";
        for (const auto& card : pageController_->cardControllers()) {
            const auto list = card->playlistItems();
            const auto count = static_cast<std::int64_t>(list.size());
            // From the front the number starts at 1, so track 3 is position 2. From the tail it
            // has to be negative: -1 in a list of 10 gives 10 - 1 = 9, the last track. A 0 fits
            // neither way, giving -1 or 10.
            const std::int64_t position = fromEnd ? count + n : n - 1;
            // A list too short for the number is passed over and counting starts afresh in the
            // next one: number 8 with lists of 5 and 12 tracks plays position 7 of the second
            // list.
            if (position < 0 || position >= count) continue;
            if (hooks.playPlaylistItem) return hooks.playPlaylistItem(command, list[std::size_t(position)], list, completion);
        }
    }
    // Reached when the number is missing or fits no card's list. executeQuilloCommand has already
    // claimed the command, so it must be answered here, by the failure hook or at least by the
    // completion.
    if (hooks.quilloFailureResponse) return hooks.quilloFailureResponse(command, std::move(completion));
    if (completion) completion();
}

// Hooks.

void VQUPageViewController::cardPageControllerDidFinishParsingPageData() {
    // Stops at 2, which stands for "two or more". This is the only place that raises the count, so
    // an override that does not call it keeps the update steps below from running.
    if (pageUpdateState_ < 2) ++pageUpdateState_;
}

void VQUPageViewController::cardPageControllerDidUpdatePage() {
    // The update after the first parse is ignored: the count is then 1. From the second parse on,
    // the steps below run at every update, except auto-play, which has its own flag.
    if (pageUpdateState_ != 2) return;
    setupPageBackgroundColorAndImage();
    if (auto ad = VQFPageObjectAs<VQFAdTracking>(pageController_->pageSharedObjectForKey("page_ad")))
        adTrackingManager().trackAdForDisplay(ad);
    processQuilloCommands();
    // Auto-play starts once per page, not again on every later update.
    if (autoPlayPlaylist(*this) && !autoPlayed_) {
        autoPlayed_ = true;
        autoPlayFirstTrack();
    }
}

void VQUPageViewController::processQuilloCommands() {
    const auto& hooks = VQUCardPageHooks::current();
    auto navigation = VQUCardPageHooks::navigationController();
    auto target = navigation ? navigation->visibleViewController() : nullptr;
    std::vector<std::shared_ptr<VQFQuilloCommand>> commands;
    using Objects = std::vector<std::shared_ptr<platform::Archivable>>;
    // Kept in a local because any_cast returns a pointer into it. An object of another type gives
    // a null pointer and so no commands; list entries that are not commands are dropped.
    const VQFPageObject listed = pageController_->pageSharedObjectForKey("commands");
    if (const auto* objects = std::any_cast<Objects>(&listed))
        for (const auto& object : *objects)
            if (auto command = std::dynamic_pointer_cast<VQFQuilloCommand>(object)) commands.push_back(command);
    auto targetPage = std::dynamic_pointer_cast<VQUPageViewController>(target);
    for (const auto& command : commands) {
        if (!command->args()) continue;
        for (const auto& arg : *command->args()) {
            const auto text = arg ? arg->stringValue() : std::nullopt;
            // Only text starting with @ is a reference: "@album" looks up the object named
            // "album". Other arguments pass unchanged, and so does a reference that nothing
            // answers to.
            if (!text || text->empty() || (*text)[0] != '@') continue;
            const std::string key = text->substr(1);
            VQFPageObject found = pageController_->pageSharedObjectForKey(key);
            // This page's objects take precedence; those of the visible page serve as a fallback,
            // when the visible screen is a card page.
            if (!found.has_value() && targetPage) found = targetPage->pageController()->pageSharedObjectForKey(key);
            if (found.has_value()) arg->replaceValue(std::move(found));
        }
    }
    // State and content types are set on the target before the commands run, so that they are in
    // place by then. Without a visible screen this step is skipped, but the hook below is still
    // called, with a null target.
    if (target) {
        if (hooks.latestConversationState) setQuillonetConversationState(*target, hooks.latestConversationState());
        const auto attributes = pageController_->pageAttributes();
        // A missing attribute gives none, which is still set on the target and so replaces what an
        // earlier page had left there.
        auto attribute = [&attributes](const char* key) -> std::optional<std::string> {
            if (!attributes) return std::nullopt;
            auto found = attributes->pageAttributesDictionary().find(key);
            return found == attributes->pageAttributesDictionary().end() ? std::nullopt : found->second.stringValue();
        };
        setQuillonetContentType(*target, attribute("quillonet_logging_command"));
        setQuillonetSubContentType(*target, attribute("quillonet_logging_subcommand"));
    }
    if (hooks.runQuilloCommands) hooks.runQuilloCommands(target, commands);
}

void VQUPageViewController::setupPageBackgroundColorAndImage() {
    const auto attributes = pageController_->pageAttributes();
    const platform::Dictionary none;
    // Missing attributes are replaced by an empty dictionary, so the lookups below find nothing
    // and need no null check.
    const platform::Dictionary& dictionary = attributes ? attributes->pageAttributesDictionary() : none;
    auto text = [&dictionary](const char* key) -> std::optional<std::string> {
        auto found = dictionary.find(key);
        if (found == dictionary.end() || !found->second.isString()) return std::nullopt;
        return found->second.stringValue();
    };
    auto color = vqf_colorFromHexString(text("page_bg_color"));
    const auto& table = pageController_->cardTableView();
    // The table lies over the content view, so it has to be transparent for the page's colour to
    // show. The same is done below for the image, which may come without a colour.
    if (color && table) table->tableView()->setBackgroundColor(platform::Color::clearColor());
    const auto& content = contentView() ? contentView() : view();
    platform::View::animateWithDuration(0.5, [&] { content->setBackgroundColor(color); });
    const auto image = text("page_bg_image");
    if (!image || image->empty()) return;
    backgroundImageView_ = std::make_shared<VQUTransitionImageView>(content->bounds());
    backgroundImageView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    backgroundImageView_->setResizeAndAlignImage(true);
    // Starts invisible and is faded in only once the image has arrived; if loading fails it stays
    // invisible and the page colour remains in view. Index 0 puts it beneath the table.
    backgroundImageView_->setAlpha(0);
    if (table) table->tableView()->setBackgroundColor(platform::Color::clearColor());
    content->insertSubview(backgroundImageView_, 0);
    // Points become pixels, so the image is requested at the size it is shown: a view 390 points
    // wide at scale 3 asks for 1170.
    const auto width = std::int32_t(backgroundImageView_->bounds().size.width * platform::Screen::scale());
    std::weak_ptr<VQUTransitionImageView> weakView = backgroundImageView_;
    VQFImageManager::instance()->addRequestForURL(vqf_imageURLForPixelWidth(*image, width),
                                                  [weakView](std::shared_ptr<const platform::Image> loaded,
                                                             const std::optional<platform::Error>&, const std::string&, bool) {
                                                      // The request holds the view weakly, so a late image
                                                      // does not keep it alive and is dropped if the view
                                                      // has gone.
                                                      auto view = weakView.lock();
                                                      if (!view || !loaded) return;
                                                      view->setImage(loaded);
                                                      platform::View::animateWithDuration(0.5, [&] { view->setAlpha(1); });
                                                  });
}

void VQUPageViewController::autoPlayFirstTrack() {
    auto items = firstPlayablePlaylist();
    if (items.empty()) return;
    if (auto source = autoPlayPlaylistPreferredMusicSourceID(*this)) {
        bool exists = false;
        const auto type = VQDPlayerCoordinator::playerTypeFromString(*source, &exists);
        // Only a source name the player knows changes the item; otherwise the first item keeps its
        // own type. The remaining items are left as they are in either case.
        if (exists) {
            items.front()->setItemType(type);
            items.front()->setIgnoreItemType(false);
        }
    }
    VQDPlayerCoordinator::sharedInstance()->loadPlaylist(VQDGenericPlaylist::initWithPlaylistItems(items, std::nullopt), false,
                                                         true, nullptr);
}

// Logging.

void VQUPageViewController::logEvent(const std::string& type, const std::string& impression, long row,
                                     const std::optional<std::string>& destination,
                                     const std::optional<platform::Dictionary>& extraParams) {
    VQUUiEvent event;
    event.pageName = ::logGAEventPageIdentity(*this);
    event.uiElement = type;
    event.impression = impression;
    event.itemIDType = ::logPageItemIDType(*this);
    event.itemID = ::logPageItemID(*this);
    event.cardName = logGAEventCardIdentity(*this);
    event.positionOnPage = 0;
    // Rows count from 0 but are logged from 1: row 0 becomes 1 and row 4 becomes 5. The default
    // row -1, which scrolls also use, becomes 0 and means no row.
    event.positionInCard = row >= 0 ? row + 1 : 0;
    event.destination = destination;
    // Before the page has attributes the event is still recorded, with the layout name left at its
    // default.
    if (auto attributes = pageController_->pageAttributes()) event.layoutName = attributes->pageLayoutId();
    event.extraParams = extraParams;
    VQUUiEventRecorder::record(event);
}

void VQUPageViewController::logScrollWithType(const std::string& type, const std::optional<platform::Dictionary>& extraParams) {
    logEvent(type, "scroll", -1, std::nullopt, extraParams);
}

void VQUPageViewController::logInternalRowItemDisplayWithType(const std::string& type, long row,
                                                              const std::optional<platform::Dictionary>& extraParams) {
    logEvent(type, "display", row, std::nullopt, extraParams);
}

void VQUPageViewController::logInternalRowItemTapWithType(const std::string& type, const std::optional<std::string>& destination,
                                                          long row, const std::optional<platform::Dictionary>& extraParams) {
    logEvent(type, "tap", row, destination, extraParams);
}

// Appearance.

void VQUPageViewController::viewWillAppear(bool animated) {
    // Each of the four appearance methods runs the base class first and then tells the controller,
    // passing the same animated flag. An override has to call these, or the controller misses the
    // event.
    VQViewController::viewWillAppear(animated);
    pageController_->noteViewControllerViewWillAppear(animated);
}

void VQUPageViewController::viewDidAppear(bool animated) {
    VQViewController::viewDidAppear(animated);
    pageController_->noteViewControllerViewDidAppear(animated);
}

void VQUPageViewController::viewWillDisappear(bool animated) {
    VQViewController::viewWillDisappear(animated);
    pageController_->noteViewControllerViewWillDisappear(animated);
}

void VQUPageViewController::viewDidDisappear(bool animated) {
    VQViewController::viewDidDisappear(animated);
    pageController_->noteViewControllerViewDidDisappear(animated);
}

// The card page controller's delegate.

std::shared_ptr<platform::ViewController> VQUPageViewController::cardPageControllerOwnerViewController(VQUCardPageController&) {
    // Needs a page owned by a shared pointer; in the constructor or the destructor
    // shared_from_this would throw.
    return shared_from_this();
}

std::shared_ptr<platform::NavigationController>
VQUPageViewController::cardPageControllerOwnerNavigationController(VQUCardPageController&) {
    return VQUCardPageHooks::navigationController();
}

void VQUPageViewController::cardPageControllerCreatedCardTableView(VQUCardPageController&,
                                                                   const std::shared_ptr<VQUCardTableView>& table) {
    cardPageControllerDidCreateCardTableView(table);
}

void VQUPageViewController::cardPageControllerDidFinishParsingPageData(VQUCardPageController&) {
    // The overload with the controller argument is the delegate call; the one without it is the
    // hook that subclasses override. The other delegate calls follow the same split.
    cardPageControllerDidFinishParsingPageData();
}

void VQUPageViewController::cardPageControllerWillUpdatePage(VQUCardPageController&) {
    // Copied before the hook runs, so a subclass hook finds the page data already on the
    // controller and can still replace an object for this update.
    for (const auto& [key, object] : pageData_) pageController_->setPageSharedObject(object, key);
    cardPageControllerWillUpdatePage();
}

void VQUPageViewController::cardPageControllerDidUpdatePage(VQUCardPageController&) {
    cardPageControllerDidUpdatePage();
    // Reported after the hook, when background and commands have been dealt with, and again at
    // every later update. The test stands outside the hook, so it also holds for subclasses that
    // override it.
    if (pageUpdateState_ == 2) platform::ScreenTrace::screenShown(platform::ScreenTrace::Way::Updated, *this);
}

std::optional<double>
VQUPageViewController::cardPageControllerGapAboveCard(VQUCardPageController&, const VQUCardController& card, long index,
                                                      const std::vector<std::shared_ptr<VQUCardController>>& all) {
    // The hook's plain number turns into an optional that always has a value: the default -1
    // reaches the controller as -1, not as none.
    return gapAboveCard(card, index, all);
}
