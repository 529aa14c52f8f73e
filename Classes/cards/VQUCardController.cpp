/*
 * Connects one card with the page that owns it, the table that shows it and the usage events it
 * reports. Requests from the card go up through ownerPageController(), which may be null, so the
 * helpers test it and then do nothing or return an empty answer. Calls from the table arrive in
 * the base_ methods, which for the title and sponsor rows first copy in values from the content
 * data source and then let the card's delegate change them. Row, tag and sponsor events gather in
 * sendEvent, which adds page, card and layout names before recording. Sets of keys kept in the
 * controller hold back repeated display events, while taps are not held back.
 */
#include "Classes/cards/VQUCardController.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoItem.h"
#include "Classes/Model/PeravoVideo.h"
#include "Classes/Model/VQFAdTracking.h"
#include "Classes/Model/VQFTag.h"
#include "Classes/cards/VQAdTrackingManager.h"
#include "Classes/cards/VQFCardAppearanceDataSource.h"
#include "Classes/cards/VQFCardContentDataSource.h"
#include "Classes/cards/VQFPageAttributes.h"
#include "Classes/cards/VQFSponsor.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUCardSponsorshipConfiguration.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUCardTitleConfiguration.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQUIAppearanceFactory.h"

namespace {

// An optional that holds an empty string counts as no text, so a fallback is also taken for "" and
// not just for a missing value.
bool cardHasText(const std::optional<std::string>& text) { return text && !text->empty(); }

} // namespace

// The parameter is moved from in the initialiser, so the body has to read the member; the
// parameter is null by then.
VQUCardController::VQUCardController(std::shared_ptr<VQFCardContentDataSource> contentDataSource)
    : contentDataSource_(std::move(contentDataSource)) {
    // The event name is read once here, so a later change of the card name in the data source does
    // not reach it. A card name of "" with a type string of "list" gives "list".
    if (contentDataSource_)
        logGAEventCardName_ =
            cardHasText(contentDataSource_->cardName()) ? contentDataSource_->cardName() : contentDataSource_->cardTypeString();
}

// Defaulted here and not in the class, because destroying a unique_ptr to VQAdTrackingManager
// needs the complete type, which this file includes.
VQUCardController::~VQUCardController() = default;

// Runs each time the card appears. The sponsor event is held back after its first recording, but
// the card's ad is handed to the tracking manager on every call.
void VQUCardController::cardWillAppear() {
    logSponsorshipDisplay();
    logInternalRowItemDisplayWithType(std::string("card"));
    if (contentDataSource_) adTrackingManager().trackAdForDisplay(contentDataSource_->cardAd());
}

// Shares its guard with cardWillAppear: whichever of the two comes first records the sponsor's
// display event, and the other adds none for the same link.
void VQUCardController::cardSponsorshipWillAppear() { logSponsorshipDisplay(); }

// Requests to the page.

void VQUCardController::setNeedsReloadDataWithDataBlock(std::function<void()> dataBlock) {
    // The block is handed to the page and not run here. Without a page it is dropped, so the data
    // change it holds does not happen either.
    if (auto owner = ownerPageController()) owner->reloadCardDataWithCardIdentifier(cardIdentifier_, std::move(dataBlock));
}

void VQUCardController::setNeedsReconfigurationWithDataBlock(std::function<void()> dataBlock, double animationDuration) {
    auto owner = ownerPageController();
    if (!owner) return;
    auto table = owner->cardPresenterView();
    // The position is pushed before the card is reconfigured and popped after it, as the change
    // can alter row heights. The local keeps both calls on the same table, and a page without a
    // table is still reconfigured.
    if (table) table->pushPosition();
    owner->reconfigureCardWithCardIdentifier(cardIdentifier_, std::move(dataBlock), animationDuration);
    if (table) table->popPosition();
}

void VQUCardController::insertRowsWithIndexPaths(const std::vector<platform::IndexPath>& paths,
                                                 platform::TableViewRowAnimation animation) {
    auto owner = ownerPageController();
    // Row changes go straight to the table and not through the page. The card identifier goes
    // along because the paths by themselves do not say which card they belong to. Without a page
    // or table the call does nothing, as with the delete and reload below.
    if (owner && owner->cardPresenterView())
        owner->cardPresenterView()->insertRowsAtIndexPaths(paths, animation, cardIdentifier_);
}

void VQUCardController::deleteRowsWithIndexPaths(const std::vector<platform::IndexPath>& paths,
                                                 platform::TableViewRowAnimation animation) {
    auto owner = ownerPageController();
    if (owner && owner->cardPresenterView())
        owner->cardPresenterView()->deleteRowsAtIndexPaths(paths, animation, cardIdentifier_);
}

void VQUCardController::reloadRowsAtIndexPaths(const std::vector<platform::IndexPath>& paths,
                                               platform::TableViewRowAnimation animation) {
    auto owner = ownerPageController();
    if (owner && owner->cardPresenterView())
        owner->cardPresenterView()->reloadRowsAtIndexPaths(paths, animation, cardIdentifier_);
}

void VQUCardController::performBatchUpdatesWithDuration(double duration, std::function<void()> dataBlock,
                                                        std::function<void()> updates, std::function<void()> completion) {
    auto owner = ownerPageController();
    // Without a page or table none of the three blocks runs, completion included, so a caller must
    // not rely on completion to release something or go on. No card identifier is passed, so the
    // row calls made inside updates have to name their card.
    if (owner && owner->cardPresenterView())
        owner->cardPresenterView()->performBatchUpdatesWithDuration(duration, std::move(dataBlock), std::move(updates),
                                                                    std::move(completion));
}

std::vector<platform::IndexPath> VQUCardController::visibleRowIndices() const {
    auto owner = ownerPageController();
    // The empty list stands both for a card without a table and for one with no visible rows; a
    // caller cannot tell them apart.
    if (!owner || !owner->cardPresenterView()) return {};
    return owner->cardPresenterView()->visibleRowIndicesForCardIdentifier(cardIdentifier_);
}

std::shared_ptr<VQUCardRow> VQUCardController::visibleCardRowForIndexPath(const platform::IndexPath& path) const {
    auto owner = ownerPageController();
    // Asks the page and not the table, so a null result may mean no page or no such visible row.
    return owner ? owner->visibleCardRowForIndexPath(path, cardIdentifier_) : nullptr;
}

bool VQUCardController::isCardVisible() const {
    auto owner = ownerPageController();
    // A card without a page counts as not visible.
    return owner && owner->isCardVisible(*this);
}

void VQUCardController::scrollToCardRowAtIndexPath(const platform::IndexPath& path) {
    if (auto owner = ownerPageController()) owner->scrollToCardRowAtIndexPath(path, *this);
}

// This is the view controller the page reports, not one that presents the card itself. The page
// name, item type and item ID for events below are all read from it.
std::shared_ptr<platform::ViewController> VQUCardController::presentingViewController() const {
    auto owner = ownerPageController();
    return owner ? owner->presentingViewController() : nullptr;
}

std::shared_ptr<platform::NavigationController> VQUCardController::navigationController() const {
    auto owner = ownerPageController();
    return owner ? owner->navigationController() : nullptr;
}

std::shared_ptr<VQFPageOptions> VQUCardController::pageOptions() const {
    auto owner = ownerPageController();
    return owner ? owner->pageOptions() : nullptr;
}

void VQUCardController::highlightCardAnimated(bool animated) {
    if (auto owner = ownerPageController()) owner->highlightCardForCardIdentifier(cardIdentifier_, animated);
}

void VQUCardController::unhighlightCardAnimated(bool animated) {
    if (auto owner = ownerPageController()) owner->unhighlightCardForCardIdentifier(cardIdentifier_, animated);
}

// Analytics.

std::optional<std::string> VQUCardController::logGAEventPageName() const {
    // With no page, or a page that reports no view controller, the event goes out without a page
    // name.
    auto page = presentingViewController();
    return page ? logGAEventPageIdentity(*page) : std::nullopt;
}

std::optional<std::string> VQUCardController::logGAEventItemIDType() const {
    auto page = presentingViewController();
    // The page's own item comes first and the card's item is just the fallback: a card about a
    // video on an artist's page reports the artist's type. logGAEventItemID follows the same order
    // but looks its value up separately.
    if (auto type = page ? logPageItemIDType(*page) : std::nullopt) return type;
    auto item = logGAEventItem();
    return item ? PeravoItem::itemIDTypeForPeravoDataType(item->itemType()) : std::nullopt;
}

std::optional<std::string> VQUCardController::logGAEventItemID() const {
    auto page = presentingViewController();
    if (auto id = page ? logPageItemID(*page) : std::nullopt) return id;
    auto item = logGAEventItem();
    return item ? itemIDForItem(*item) : std::nullopt;
}

std::optional<std::string> VQUCardController::itemIDForItem(const PeravoItem& item) {
    // A video answers with its video ID even when that is missing; it does not fall back to
    // itemId().
    if (const auto* video = dynamic_cast<const PeravoVideo*>(&item)) return video->videoID();
    return item.itemId();
}

long VQUCardController::positionOnPage() const {
    auto owner = ownerPageController();
    if (!owner) return 0;
    const long index = owner->visibleIndexOfCardController(*this);
    // Positions count from 1 among the page's visible cards, so index 0 gives 1 and index 2 gives
    // 3. 0 means no page or a card not found, which is why kNotFound is tested before 1 is added.
    return index == VQUCardPageController::kNotFound ? 0 : index + 1;
}

std::optional<std::string> VQUCardController::useContext() const {
    return contentDataSource_ ? contentDataSource_->category() : std::nullopt;
}

void VQUCardController::logItemDisplayEvent(const std::string& uiElement, const std::optional<std::string>& itemIDType,
                                            const std::optional<std::string>& itemID) {
    // No guard here: each call records another display event, so a caller that wants one per
    // appearance must see to it itself.
    logItemEvent(uiElement, "display", itemIDType, itemID, std::nullopt);
}

void VQUCardController::logItemEvent(const std::string& uiElement, const std::string& impression,
                                     const std::optional<std::string>& itemIDType, const std::optional<std::string>& itemID,
                                     const std::optional<platform::Dictionary>& extraParams) {
    VQUUiEvent event;
    event.pageName = logGAEventPageName();
    event.uiElement = uiElement;
    event.impression = impression;
    event.itemIDType = itemIDType;
    event.itemID = itemID;
    event.cardName = logGAEventCardName();
    // Events built here carry fixed zero positions and go straight to the recorder. They bypass
    // sendEvent, so page name, card name and layout are filled in above and below by hand; a field
    // added to sendEvent has to be added here as well.
    event.positionOnPage = 0;
    event.positionInCard = 0;
    event.adPosition = "0";
    event.layoutName = pageLayoutId();
    event.extraParams = extraParams;
    VQUUiEventRecorder::record(event);
}

std::optional<std::string> VQUCardController::pageLayoutId() const {
    auto owner = ownerPageController();
    // Page and attributes can each be null, and the layout is then left out of the event.
    auto attributes = owner ? owner->pageAttributes() : nullptr;
    return attributes ? attributes->pageLayoutId() : std::nullopt;
}

bool VQUCardController::shouldLogInternalRowItemForType(const std::string& type, const std::string& impression,
                                                        const std::optional<std::string>& itemID, bool once) {
    // Taps and other repeatable events pass once as false; they are let through and leave no trace
    // in the guards.
    if (!once) return true;
    auto& byType = internalRowItemGuards_[impression];
    auto found = byType.find(type);
    // Guards are kept by impression, then type, then item ID. Take display events of one type: "a"
    // passes, "b" passes, a second "a" is refused. The first call for a type passes whatever its
    // ID.
    if (found == byType.end()) {
        auto& ids = byType[type];
        // The set is created even without an ID. That empty set is what makes a second call
        // without an ID fail, while a later call with a new ID still passes.
        if (itemID) ids.insert(*itemID);
        return true;
    }
    // insert reports true only when the ID was not yet in the set, so testing and marking are one
    // step.
    return itemID && found->second.insert(*itemID).second;
}

void VQUCardController::sendEvent(VQUUiEvent event) {
    event.pageName = logGAEventPageName();
    // A card name set by the caller is kept, which the tag events rely on for their "unknown".
    // Page name and layout are overwritten whatever the caller put there.
    event.cardName = event.cardName ? event.cardName : logGAEventCardName_;
    event.layoutName = pageLayoutId();
    VQUUiEventRecorder::record(event);
}

void VQUCardController::handleInternalRowItem(const std::optional<std::string>& type, const std::string& impression,
                                              const std::optional<std::string>& itemID, long row,
                                              const std::optional<std::string>& destination,
                                              const std::optional<platform::Dictionary>& extraParams, bool once) {
    // The guard is marked before the event is built, so this call uses up the slot for its type
    // and ID. The itemID parameter serves the guard alone; the ID that is sent comes from the item
    // at the given row.
    if (!type || !shouldLogInternalRowItemForType(*type, impression, itemID, once)) return;
    VQUUiEvent event;
    event.uiElement = type;
    event.impression = impression;
    event.itemIDType = "none";
    if (auto item = logGAEventItemForRow(row)) {
        event.itemIDType = PeravoItem::itemIDTypeForPeravoDataType(item->itemType()).value_or("none");
        event.itemID = itemIDForItem(*item);
    }
    // The conditional with nullptr makes a temporary, and binding it to a const reference keeps it
    // alive to the end of the method.
    const auto& ad = contentDataSource_ ? contentDataSource_->cardAd() : nullptr;
    if (ad) {
        event.campaignName = ad->campaignName();
        event.campaignID = ad->campaignId();
        event.adID = ad->adId();
        event.adPosition = ad->position();
    }
    event.useContext = useContext();
    event.positionOnPage = positionOnPage();
    // -1 means the event concerns no particular row, and the position then keeps the event's
    // default. Row 0 is reported as 1.
    if (row != -1) event.positionInCard = row + 1;
    event.destination = destination;
    event.extraParams = extraParams;
    sendEvent(std::move(event));
}

bool VQUCardController::shouldLogExternalRowItemDisplayForURL(const std::optional<std::string>& url, long row) {
    // Row and URL make up the key: row 2 with URL "u" gives "(2):u", and without a URL just "(2)".
    // The same link in two rows is therefore recorded once for each. The UI element is not part of
    // the key, so two elements with the same row and link share one slot.
    std::string key = "(" + std::to_string(row) + ")";
    if (url) key += ":" + *url;
    return externalRowItemGuards_.insert(key).second;
}

VQUUiEvent VQUCardController::externalRowEvent(const PeravoExternalLink& link, const std::string& uiElement,
                                               const std::string& impression, long row, const std::shared_ptr<VQFAdTracking>& ad,
                                               const std::optional<platform::Dictionary>& extraParams) {
    // Only builds the event; the callers decide whether to send it. They also pick the ad and pass
    // it in, so that the event and the tracking manager are given the same one.
    VQUUiEvent event;
    event.uiElement = uiElement;
    event.impression = impression;
    event.itemIDType = "none";
    if (auto item = logGAEventItemForRow(row)) {
        event.itemIDType = PeravoItem::itemIDTypeForPeravoDataType(item->itemType()).value_or("none");
        event.itemID = itemIDForItem(*item);
    }
    event.positionOnPage = positionOnPage();
    // Added without a test for -1, unlike in handleInternalRowItem: row -1 is reported as 0 and
    // row 0 as 1.
    event.positionInCard = row + 1;
    event.destination = link.actionURLString();
    if (ad) {
        event.campaignName = ad->campaignName();
        event.campaignID = ad->campaignId();
        event.adID = ad->adId();
        event.adPosition = ad->position();
    }
    event.extraParams = extraParams;
    return event;
}

void VQUCardController::logExternalRowItemDisplay(const std::shared_ptr<PeravoExternalLink>& link, const std::string& uiElement,
                                                  long row, const std::optional<platform::Dictionary>& extraParams) {
    if (!link) return;
    // An ad on the link itself wins over the card's ad, which stands in when the link has none.
    auto ad = link->ad() ? link->ad() : (contentDataSource_ ? contentDataSource_->cardAd() : nullptr);
    // The guard covers the recorded event alone. The ad goes to the tracking manager below on
    // every call, also when the event is held back.
    if (shouldLogExternalRowItemDisplayForURL(link->actionURLString(), row))
        sendEvent(externalRowEvent(*link, uiElement, "display", row, ad, extraParams));
    adTrackingManager().trackAdForDisplay(ad);
}

void VQUCardController::logExternalRowItemTap(const std::shared_ptr<PeravoExternalLink>& link, const std::string& uiElement,
                                              long row, const std::optional<platform::Dictionary>& extraParams) {
    if (!link) return;
    auto ad = link->ad() ? link->ad() : (contentDataSource_ ? contentDataSource_->cardAd() : nullptr);
    // A tap has no guard, so two taps on the same link give two events.
    sendEvent(externalRowEvent(*link, uiElement, "tap", row, ad, extraParams));
    adTrackingManager().trackAdForTap(ad);
}

void VQUCardController::logSponsorshipDisplay() {
    // A sponsor without a link is harmless here, as the callee returns at once on a null link. No
    // row is passed, so the declaration's default applies and is part of the guard key.
    if (contentDataSource_ && contentDataSource_->sponsor())
        logExternalRowItemDisplay(contentDataSource_->sponsor()->externalLink(), "bumper");
}

void VQUCardController::logSponsorshipTap() {
    if (contentDataSource_ && contentDataSource_->sponsor())
        logExternalRowItemTap(contentDataSource_->sponsor()->externalLink(), "bumper");
}

void VQUCardController::logTagDisplay(const std::shared_ptr<PeravoItem>& item) {
    // Without a tag nothing is logged and no guard slot is taken, so the item can still be
    // recorded once it has one.
    if (!item || !item->tag()) return;
    // true asks for the once-only guard, which holds back the event but not the ad call after it;
    // logTagTap passes false and records each tap.
    logTagImpressionForItem("display", *item, true);
    adTrackingManager().trackAdForDisplay(item->tag()->ad());
}

void VQUCardController::logTagTap(const std::shared_ptr<PeravoItem>& item) {
    if (!item || !item->tag()) return;
    logTagImpressionForItem("tap", *item, false);
    adTrackingManager().trackAdForTap(item->tag()->ad());
}

void VQUCardController::logTagDisplayWithTag(const std::shared_ptr<VQFTag>& tag, long row) {
    if (!tag) return;
    // For a tag that is not reached through an item: the row gives the position in the card, and
    // the event carries no item ID.
    logTagImpression("display", tag, row, true);
    adTrackingManager().trackAdForDisplay(tag->ad());
}

void VQUCardController::logTagTapWithTag(const std::shared_ptr<VQFTag>& tag, long row) {
    if (!tag) return;
    logTagImpression("tap", tag, row, false);
    adTrackingManager().trackAdForTap(tag->ad());
}

void VQUCardController::logTagImpression(const std::string& impression, const std::shared_ptr<VQFTag>& tag, long row, bool once) {
    // The tag is read below without a null test, so callers must check it first, as both of the
    // WithTag methods do.
    if (once && !shouldLogEventDisplay("LOG_GAEvent_TagTracking")) return;
    VQUUiEvent event;
    event.uiElement = "tag";
    event.impression = impression;
    event.itemIDType = "none";
    // "unknown" has to be set here already: sendEvent replaces only a missing name, so an empty
    // card name would otherwise be sent as it is.
    event.cardName = cardHasText(logGAEventCardName_) ? logGAEventCardName_ : std::optional<std::string>("unknown");
    if (const auto& ad = tag->ad()) {
        event.campaignName = ad->campaignName();
        event.campaignID = ad->campaignId();
        event.adID = ad->adId();
        event.adPosition = ad->position();
    }
    event.positionOnPage = positionOnPage();
    // Row 0 is reported as 1, and a row of -1 comes out as 0.
    event.positionInCard = long(static_cast<unsigned long>(row + 1));
    event.extraParams = platform::Dictionary{{"tagText", platform::Value(tag->text().value_or(""))}};
    sendEvent(std::move(event));
}

void VQUCardController::logTagImpressionForItem(const std::string& impression, const PeravoItem& item, bool once) {
    const auto& tag = item.tag();
    if (!tag) return;
    // The identifier serves both the guard and the event. A video is known by its video ID or,
    // when it has none, by its URL, so that videos without an ID do not all fall under one key.
    std::optional<std::string> identifier = item.itemId();
    if (const auto* video = dynamic_cast<const PeravoVideo*>(&item))
        identifier = video->videoID() ? video->videoID() : video->url();
    if (once && !shouldLogEventDisplay("LOG_GAEvent_TagTracking", identifier)) return;
    VQUUiEvent event;
    event.uiElement = "tag";
    event.impression = impression;
    event.itemIDType = PeravoItem::itemIDTypeForPeravoDataType(item.itemType()).value_or("none");
    event.itemID = identifier;
    event.cardName = cardHasText(logGAEventCardName_) ? logGAEventCardName_ : std::optional<std::string>("unknown");
    if (const auto& ad = tag->ad()) {
        event.campaignName = ad->campaignName();
        event.campaignID = ad->campaignId();
        event.adID = ad->adId();
        event.adPosition = ad->position();
    }
    event.positionOnPage = positionOnPage();
    // No row is passed in on this path, so the position in the card is sent as -1, whereas
    // logTagImpression sends the row plus 1.
    event.positionInCard = -1;
    event.extraParams = platform::Dictionary{{"tagText", platform::Value(tag->text().value_or(""))}};
    sendEvent(std::move(event));
}

bool VQUCardController::shouldLogEventDisplay(const std::string& event, const std::optional<std::string>& itemID) {
    // The key is event and ID joined by a colon: an ID of "v1" ends it in ":v1". Calls without an
    // ID end in ":__NULL__" and so share one slot for that event. The key is stored by the test
    // itself, so asking already uses up the slot.
    return genericGuards_.insert(event + ":" + itemID.value_or("__NULL__")).second;
}

VQAdTrackingManager& VQUCardController::adTrackingManager() {
    // Made on first use, so a card that tracks no ad has no manager. Later calls get the same one,
    // and the reference must not outlive the controller.
    if (!adTrackingManager_) adTrackingManager_ = std::make_unique<VQAdTrackingManager>();
    return *adTrackingManager_;
}

// The card's own answers.

bool VQUCardController::cardTableViewShouldShowCardTitleSectionForCardWithIdentiifer(VQUCardTableView&,
                                                                                     const VQFCardIdentifierPtr&) {
    // A title or subtitle that is present but empty still shows the section, whereas the sponsor
    // section below needs non-empty text or an image URL.
    return contentDataSource_ && (contentDataSource_->title() || contentDataSource_->subtitle());
}

bool VQUCardController::cardTableViewShouldShowSponsorSectionForCardWithIdentifier(VQUCardTableView&,
                                                                                   const VQFCardIdentifierPtr&) {
    const auto sponsor = contentDataSource_ ? contentDataSource_->sponsor() : nullptr;
    return sponsor && (cardHasText(sponsor->text()) || cardHasText(sponsor->imageURL()));
}

bool VQUCardController::cardTableViewConfigureSponsorCardRowSeparator(VQUCardTableView&,
                                                                      VQUCardRowSeparatorConfiguration& separator, Card) {
    // Fills the separator with the app's default inset and colour, so the sponsor row gets a line
    // although an untouched configuration means none.
    separator.separatorStyle = 1;
    separator.separatorInset = VQUIAppearanceFactory::cardSystemDefaultRowSeparatorInsets();
    separator.separatorColor = VQUIAppearanceFactory::cardSystemColorDefaultRowSeparator();
    return true;
}

std::shared_ptr<PeravoExternalLink> VQUCardController::sponsorLinkWithAction() const {
    const auto sponsor = contentDataSource_ ? contentDataSource_->sponsor() : nullptr;
    const auto link = sponsor ? sponsor->externalLink() : nullptr;
    // An empty action URL counts as no link. The highlight and the tap both ask this method, so a
    // sponsor that leads nowhere neither highlights nor opens anything.
    return link && cardHasText(link->actionURLString()) ? link : nullptr;
}

std::optional<bool> VQUCardController::cardTableViewShouldHighlightCardSponsor(VQUCardTableView&, Card) {
    return sponsorLinkWithAction() != nullptr;
}

// One tap on a sponsor is one event, one click pixel and the link opened.
bool VQUCardController::cardTableViewDidSelectCardSponsor(VQUCardTableView& table, Card card) {
    // The row is deselected first, whether or not there is a link, so that it does not stay
    // selected.
    table.deselectCardSponsorRowWithCardIdentifier(card, true);
    if (auto link = sponsorLinkWithAction()) {
        logSponsorshipTap();
        // The hook may be unset; the tap is then logged but nothing opens.
        if (const auto& open = VQUCardPageHooks::current().openExternalLink) open(link, {});
    }
    // True even without a link: on false the base_ method that calls the delegate would log the
    // tap itself, and a tap logged above would count twice.
    return true;
}

// Forwarding.

void VQUCardController::base_cardTableViewPrepareCardRow(VQUCardTableView& t, VQUCardRow& row, long s, long r,
                                                         const VQFCardRowIdentifierPtr& ri, const VQFCardIdentifierPtr& c) {
    if (auto* d = cardDelegate()) d->cardTableViewPrepareCardRow(t, row, s, r, ri, c);
}

void VQUCardController::base_cardTableViewConfigureCardTitle(VQUCardTableView& t, VQUCardTitleConfiguration& title,
                                                             const VQFCardIdentifierPtr& c) {
    // The content's values go in before the delegate is called, so the delegate sees them and has
    // the last word. A missing title or subtitle is written as "".
    if (contentDataSource_) {
        const auto& content = *contentDataSource_;
        title.setTitleText(content.title().value_or(""));
        title.setSubtitleText(content.subtitle().value_or(""));
        title.setMinSubtitleLines(content.minSubtitleLines());
        title.setMaxSubtitleLines(content.maxSubtitleLines());
        title.setHeaderHeight(content.headerHeight());
        if (const auto& appearance = content.appearanceDataSource()) {
            // A colour is set only when the appearance gives a text for it; otherwise the
            // configuration keeps the one it came with.
            if (cardHasText(appearance->titleBackgroundColorHexString()))
                title.backgroundColor().setColorWithColorHexString(appearance->titleBackgroundColorHexString());
            if (cardHasText(appearance->titleForegroundColorHexString()))
                title.titleColor().setColorWithColorHexString(appearance->titleForegroundColorHexString());
            if (cardHasText(appearance->subtitleForegroundColorHexString()))
                title.subtitleColor().setColorWithColorHexString(appearance->subtitleForegroundColorHexString());
        }
    }
    if (auto* d = cardDelegate()) d->cardTableViewConfigureCardTitle(t, title, c);
}

void VQUCardController::base_cardTableViewConfigureCardSponsorship(VQUCardTableView& t, VQUCardSponsorshipConfiguration& config,
                                                                   const VQFCardIdentifierPtr& c) {
    if (contentDataSource_) {
        // Same order as for the title: content first, delegate last. Sponsor and appearance are
        // tested separately, so the background colour is applied even when the card has no
        // sponsor.
        if (const auto& sponsor = contentDataSource_->sponsor()) {
            config.setSponsorTitleText(sponsor->text().value_or(""));
            config.setSponsorImageURL(sponsor->imageURL());
        }
        const auto& appearance = contentDataSource_->appearanceDataSource();
        if (appearance && cardHasText(appearance->sponsorBackgroundColorHexString()))
            config.backgroundColor().setColorWithColorHexString(appearance->sponsorBackgroundColorHexString());
    }
    if (auto* d = cardDelegate()) d->cardTableViewConfigureCardSponsorship(t, config, c);
}

void VQUCardController::base_cardTableViewConfigureCardRowSeparator(VQUCardTableView& t, VQUCardRowSeparatorConfiguration& sep,
                                                                    long s, long r, const VQFCardRowIdentifierPtr& ri,
                                                                    const VQFCardIdentifierPtr& c) {
    if (auto* d = cardDelegate()) d->cardTableViewConfigureCardRowSeparator(t, sep, s, r, ri, c);
}

void VQUCardController::base_cardTableViewConfigureSponsorCardRowSeparator(VQUCardTableView& t,
                                                                           VQUCardRowSeparatorConfiguration& sep,
                                                                           const VQFCardIdentifierPtr& c) {
    // The delegate's return value is not used here; what counts is what it wrote into the
    // configuration.
    if (auto* d = cardDelegate()) d->cardTableViewConfigureSponsorCardRowSeparator(t, sep, c);
}

std::optional<double> VQUCardController::base_cardTableViewHeightForRowInSection(VQUCardTableView& t, long s, long r,
                                                                                 const VQFCardRowIdentifierPtr& ri, double w,
                                                                                 const VQFCardIdentifierPtr& c) {
    auto* d = cardDelegate();
    auto height = d ? d->cardTableViewHeightForRowInSection(t, s, r, ri, w, c) : std::nullopt;
    // With no delegate or no answer the row gets height 0 and not the table's fallback of 44, so a
    // card must answer for a row whose height is decided at display time, or that row takes no
    // space.
    return height ? height : std::optional<double>(0);
}

bool VQUCardController::base_cardTableViewShouldHighlightCardRowInSection(VQUCardTableView& t, long s, long r,
                                                                          const VQFCardRowIdentifierPtr& ri,
                                                                          const VQFCardIdentifierPtr& c) {
    auto* d = cardDelegate();
    // The delegate has three answers: true, false and none. None, like a missing delegate, lets
    // the row highlight; the title and sponsor versions below settle on false instead.
    return (d ? d->cardTableViewShouldHighlightCardRowInSection(t, s, r, ri, c) : std::nullopt).value_or(true);
}

// Each use defines base_ plus the given name and calls the delegate method of that same name, so
// both must exist with these parameters. The second macro takes two names because the base_ names
// end in ForCardIdentifer and the delegate's do not.
#define VQU_FORWARD_ROW(op)                                                                                                      \
    void VQUCardController::base_##op(VQUCardTableView& t, long s, long r, const VQFCardRowIdentifierPtr& ri,                    \
                                      const VQFCardIdentifierPtr& c) {                                                           \
        if (auto* d = cardDelegate()) d->op(t, s, r, ri, c);                                                                     \
    }
// These calls are notifications without a result, which is why one macro fits them. Methods with
// an answer, a default or work of their own are written out by hand.
VQU_FORWARD_ROW(cardTableViewDidHighlightCardRowInSection)
VQU_FORWARD_ROW(cardTableViewDidUnhighlightCardRowInSection)
VQU_FORWARD_ROW(cardTableViewDidSelectCardRowInSection)
VQU_FORWARD_ROW(cardTableViewWillDeselectCardRowInSection)
VQU_FORWARD_ROW(cardTableViewDidDeselectCardRowInSection)
VQU_FORWARD_ROW(cardTableViewWillDisplayCardRowInSection)
VQU_FORWARD_ROW(cardTableViewDidEndDisplayingCardRowInSection)
#undef VQU_FORWARD_ROW

#define VQU_FORWARD_CARD(base, op)                                                                                               \
    void VQUCardController::base(VQUCardTableView& t, const VQFCardIdentifierPtr& c) {                                           \
        if (auto* d = cardDelegate()) d->op(t, c);                                                                               \
    }
VQU_FORWARD_CARD(base_cardTableViewDidHighlightCardTitleForCardIdentifer, cardTableViewDidHighlightCardTitle)
VQU_FORWARD_CARD(base_cardTableViewDidUnhighlightCardTitleForCardIdentifer, cardTableViewDidUnhighlightCardTitle)
VQU_FORWARD_CARD(base_cardTableViewWillDeselectCardTitleForCardIdentifer, cardTableViewWillDeselectCardTitle)
VQU_FORWARD_CARD(base_cardTableViewDidDeselectCardTitleForCardIdentifer, cardTableViewDidDeselectCardTitle)
VQU_FORWARD_CARD(base_cardTableViewDidHighlightCardSponsorForCardIdentifer, cardTableViewDidHighlightCardSponsor)
VQU_FORWARD_CARD(base_cardTableViewDidUnhighlightCardSponsorForCardIdentifer, cardTableViewDidUnhighlightCardSponsor)
VQU_FORWARD_CARD(base_cardTableViewWillDeselectCardSponsorForCardIdentifer, cardTableViewWillDeselectCardSponsor)
VQU_FORWARD_CARD(base_cardTableViewDidDeselectCardSponsorForCardIdentifer, cardTableViewDidDeselectCardSponsor)
#undef VQU_FORWARD_CARD

// A title tap is no sponsor tap: it logs and fires nothing of the sponsor.
void VQUCardController::base_cardTableViewDidSelectCardTitleForCardIdentifer(VQUCardTableView& t, const VQFCardIdentifierPtr& c) {
    if (auto* d = cardDelegate()) d->cardTableViewDidSelectCardTitle(t, c);
}

// A card kind that handles the sponsor tap logs it itself; otherwise the tap is logged here once.
void VQUCardController::base_cardTableViewDidSelectCardSponsorForCardIdentifer(VQUCardTableView& t,
                                                                               const VQFCardIdentifierPtr& c) {
    auto* d = cardDelegate();
    // The delegate runs first and its result decides: true means it has dealt with the tap,
    // logging included, while false or no delegate leads to the log call here.
    if (!d || !d->cardTableViewDidSelectCardSponsor(t, c)) logSponsorshipTap();
}

bool VQUCardController::base_cardTableViewShouldHighlightCardTitleForCardIdentifer(VQUCardTableView& t,
                                                                                   const VQFCardIdentifierPtr& c) {
    auto* d = cardDelegate();
    // Without an answer the title does not highlight, matching the interface's default.
    return (d ? d->cardTableViewShouldHighlightCardTitle(t, c) : std::nullopt).value_or(false);
}

bool VQUCardController::base_cardTableViewShouldHighlightCardSponsorForCardIdentifer(VQUCardTableView& t,
                                                                                     const VQFCardIdentifierPtr& c) {
    auto* d = cardDelegate();
    return (d ? d->cardTableViewShouldHighlightCardSponsor(t, c) : std::nullopt).value_or(false);
}

std::vector<platform::ViewPtr> VQUCardController::base_cardTableViewSwipeButtonsInSection(VQUCardTableView& t, long s, long r,
                                                                                          long direction,
                                                                                          VQUCardSwipeSettings& settings,
                                                                                          VQUCardSwipeExpansionSettings& exp) {
    auto* d = cardDelegate();
    // A missing delegate and a missing answer both become an empty list, so the table sees no
    // buttons. The two settings objects are passed on by reference for the delegate to change.
    return (d ? d->cardTableViewSwipeButtonsInSection(t, s, r, direction, settings, exp) : std::nullopt)
        .value_or(std::vector<platform::ViewPtr>{});
}
