/*
 * Drives the info screen from its item: the header is built when the view loads, refreshed before
 * the screen appears and animated once it has appeared. A fetched copy enters through
 * updateExistingItemFrom, which merges it into the held item, refreshes the views and then loads
 * the artwork. A picture comes either straight from the cache or later through the request
 * delegate, and both ways end in updateImageWithImage. The flags for the first showing, the merge
 * and the logged image last as long as the controller, so coming back to the screen does not
 * repeat those steps.
 */
#include "Classes/itempages/ItemInfoViewController.h"

#include "Classes/Model/PeravoItem.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDPeravoData.h"
#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/app/VQSession.h"
#include "Classes/cards/VQUPeravoItemITMSButton.h"
#include "Classes/logging/VQDLogger.h"
#include "Classes/net/VQDImageCache.h"
#include "Classes/net/VQDImageCacheRequest.h"
#include "Classes/net/VQDRequestBookkeeper.h"
#include "Classes/pages/CompanyFooterView.h"
#include "library/VQFoundation/VQFSubclassResponsibility.h"

#include "platform/foundation/RunLoop.h"

using namespace platform;

namespace {

// Written and read under the same key; an archive without it restores no item.
constexpr const char* kItemInfoItemKey = "item";
// Counted from the latest call of scheduleArtViewAnimations, not from the first.
constexpr double kItemInfoArtDelay = 2.0;

// Returned by reference, so the setter and the reader share one provider. It starts as an empty
// function, which tests false and leaves the choice to the session.
std::function<std::shared_ptr<VQDImageCache>()>& itemInfoImageCacheProvider() {
    static std::function<std::shared_ptr<VQDImageCache>()> provider;
    return provider;
}

std::shared_ptr<VQDImageCache> itemInfoImageCache() {
    if (const auto& provider = itemInfoImageCacheProvider()) return provider();
    return VQSession::sharedInstance()->imageCache();
}

// Absent text becomes a default Value, which keeps it apart from text that is present but empty.
Value itemInfoOptional(const std::optional<std::string>& text) { return text ? Value(*text) : Value(); }

} // namespace

void ItemInfoViewController::setImageCacheProvider(std::function<std::shared_ptr<VQDImageCache>()> provider) {
    itemInfoImageCacheProvider() = std::move(provider);
}

ItemInfoViewController::ItemInfoViewController(std::shared_ptr<PeravoItem> item) : item_(std::move(item)) {
    // Reads item_, not the parameter: the initializer has already moved the parameter out, so it
    // is null here.
    setPageNameExtraArgs(VQDPeravoData::shortLogIdOfItem(item_.get()));
}

ItemInfoViewController::~ItemInfoViewController() {
    RunLoop::main().cancelPerforms(this);
    if (imageBookkeeper_) imageBookkeeper_->cancelAll();
    // Still set here when the screen goes away without a viewWillDisappear, which otherwise drops
    // the logger first.
    if (logCompanyFooter_) logCompanyFooter_->removeAllParameterNotifications();
}

void ItemInfoViewController::encodeWithCoder(KeyedArchiver& coder) {
    InfoViewController::encodeWithCoder(coder);
    if (item_) coder.encodeObject(ArchiveNode(item_), kItemInfoItemKey);
}

void ItemInfoViewController::initWithCoder(KeyedUnarchiver& coder) {
    InfoViewController::initWithCoder(coder);
    // When the archive holds no item, the one given at construction stays.
    if (auto item = coder.decodeObjectOfClass<PeravoItem>(kItemInfoItemKey)) item_ = item;
}

void ItemInfoViewController::setItem(std::shared_ptr<PeravoItem> item) {
    if (item == item_) return;
    // Changes the pointer alone; the header's buy button takes the new item at the next
    // refreshViewsAndMedia.
    item_ = std::move(item);
}

// Takes type and id from the item as it is at the call, not from the logged ids kept for the page.
// Without an item both go out empty.
void ItemInfoViewController::logDisplay(const std::string& uiElement, const Dictionary* extra) {
    const auto type = item_ ? PeravoItem::itemIDTypeForPeravoDataType(item_->itemType()) : std::nullopt;
    const auto id = item_ ? item_->itemId() : std::nullopt;
    LOG_GAEvent_UiEvent::logPageName(itemInfoOptional(logGAEventPageIdentity()), Value(uiElement), Value("display"),
                                     itemInfoOptional(type), itemInfoOptional(id), {}, {}, {}, {}, Value(std::int64_t(0)),
                                     Value(std::int64_t(0)), {}, {}, Value(std::int64_t(0)), {}, extra);
}

void ItemInfoViewController::viewDidLoad() {
    InfoViewController::viewDidLoad();
    // A subclass that gives no maker gets no header, so the other methods test infoView_ before
    // using it. The second test keeps an existing header if the view loads again.
    if (auto make = infoViewClass(); make && !infoView_) {
        infoView_ = make({0, 0, view()->bounds().width(), infoViewPreferredHeight()});
        // The header's buttons do nothing on this screen.
        infoView_->artButton()->addTarget(
            this, [](Control&) {}, ControlEventTouchUpInside);
        infoView_->headingView()->subLabelButton()->addTarget(
            this, [](Control&) {}, ControlEventTouchUpInside);
    }
    logDisplay("share");
}

void ItemInfoViewController::viewWillAppear(bool animated) {
    refreshViewsAndMedia();
    if (infoView_) {
        infoView_->artView()->cancelAnimations();
        // The start position of the entrance is set up until viewDidAppear has run once; on later
        // returns the header is simply there.
        if (!didAnimateShowing_) infoView_->prepareForAnimatedDisplay();
    }
    InfoViewController::viewWillAppear(animated);
}

void ItemInfoViewController::viewDidAppear(bool animated) {
    // Must come before the parameters below are filled, since logPageItemID returns what is stored
    // here.
    setLoggedItemID(item_ ? item_->itemId() : std::nullopt);
    scheduleArtViewAnimations();
    if (!didAnimateShowing_) {
        didAnimateShowing_ = true;
        if (infoView_) infoView_->doAnimatedDisplay();
    }
    InfoViewController::viewDidAppear(animated);
    // Lives from this appearance to the next viewWillDisappear, so the footer's notifications are
    // logged while the screen is showing.
    logCompanyFooter_ = VQDLogger::loggerWithEvent("internalRowItem", "GAEvent");
    Dictionary parameters;
    parameters["pageName"] = Value(logGAEventPageIdentity().value_or(""));
    parameters["itemID"] = Value(logPageItemID().value_or(""));
    parameters["itemIDType"] = Value(logPageItemIDType().value_or(""));
    logCompanyFooter_->addParameters(parameters);
    logCompanyFooter_->addParameterNotificationName(std::string(kVQDLogHelperCompanyFooterNotification));
}

void ItemInfoViewController::viewWillDisappear(bool animated) {
    InfoViewController::viewWillDisappear(animated);
    if (logCompanyFooter_) logCompanyFooter_->removeAllParameterNotifications();
    logCompanyFooter_.reset();
}

std::shared_ptr<DefaultFooterView> ItemInfoViewController::footerView() {
    auto footer = InfoViewController::footerView();
    if (footer) footer->setShowCompanyView(true);
    return footer;
}

// Merging keeps the same item object, so whoever already holds it sees the new fields. The merge
// and its flag come before loadImage, which reads the flag to decide whether a track's image may
// be logged.
void ItemInfoViewController::updateExistingItemFrom(const std::shared_ptr<PeravoItem>& fetched) {
    if (!fetched) return;
    fetched->setGotMoreInfo(true);
    if (item_) {
        didMergeNewData_ = true;
        // A track merges through its own overload: the generic one keeps only the base fields.
        auto track = std::dynamic_pointer_cast<PeravoTrack>(item_);
        auto fetchedTrack = std::dynamic_pointer_cast<PeravoTrack>(fetched);
        if (track && fetchedTrack)
            track->mergeWithItem(fetchedTrack.get(), true);
        else
            item_->mergeWithItem(*fetched);
    } else {
        item_ = fetched;
    }
    refreshViewsAndMedia();
    loadImage();
}

void ItemInfoViewController::refreshViewsAndMedia() {
    // The logging question is asked only for an item with a store address.
    if (VQUPeravoItemITMSButton::storeURLForItem(item_.get()) && shouldLogEventDisplay("LOG_GAEvent_Buy")) {
        Dictionary extra;
        extra["buyStoreName"] = Value("iTunes");
        logDisplay("buy", &extra);
    }
    if (infoView_) infoView_->headingView()->buyButton()->setItem(item_);
    handleItemDidUpdate();
}

void ItemInfoViewController::handleItemDidUpdate() {
    if (infoView_) infoView_->setNeedsFullLayout();
}

void ItemInfoViewController::scheduleArtViewAnimations() {
    // The member's address serves as the key, so a new call replaces the waiting animation instead
    // of adding a second. With the screen shown at 0 and a picture in at 1.5, the animation runs
    // at 3.5, not at 2.0.
    RunLoop::main().cancelPerforms(&didAnimateShowing_);
    RunLoop::main().schedule(
        kItemInfoArtDelay, [this] { doArtViewAnimation(); }, 0, &didAnimateShowing_);
}

void ItemInfoViewController::doArtViewAnimation() {
    if (infoView_) infoView_->artView()->animateWithTransitionDuration(isPad() ? 30 : 20);
}

// Without an address no cache is asked, but the display is still logged, as "noimage". With one, a
// cached picture is shown within this call and no request is submitted.
void ItemInfoViewController::loadImage() {
    const auto url = imageRequestURLStr();
    if (auto cache = url ? itemInfoImageCache() : nullptr) {
        if (auto made = VQDImageCacheRequest::requestWithURLString(cache, url, 200)) {
            auto request = *made;
            if (auto image = request->image()) {
                updateImageWithImage(image);
            } else {
                if (!imageBookkeeper_) imageBookkeeper_ = std::make_unique<VQDRequestBookkeeper>(cache);
                // Drops an earlier request, so that its picture cannot arrive after the newer one.
                imageBookkeeper_->cancelAll();
                auto self = std::static_pointer_cast<ItemInfoViewController>(shared_from_this());
                // Points at the delegate base while sharing the controller's own reference count.
                // The controller must already be held by a shared_ptr, or shared_from_this throws.
                request->setDelegate(std::shared_ptr<VQDImageCacheRequestDelegate>(self, this));
                imageBookkeeper_->submitRequest(request);
            }
        }
    }
    if (imageLogged_) return;
    // A track waits for its fetched copy before its image counts as shown.
    if (item_ && item_->itemType() == 1 && !didMergeNewData_) return;
    // "image" means that there was an address; the picture itself may still be on its way.
    logDisplay(url ? "image" : "noimage");
    imageLogged_ = true;
}

void ItemInfoViewController::imageCacheRequestDidComplete(VQDImageCacheRequest& request) {
    // A request that ends without a picture leaves the header as it is, and is still marked as
    // finished below.
    if (auto image = request.image()) updateImageWithImage(image);
    if (imageBookkeeper_) imageBookkeeper_->markAsFinished(request.shared_from_this());
}

void ItemInfoViewController::updateImageWithImage(const std::shared_ptr<const Image>& image) {
    if (!image || !infoView_) return;
    // Joins the pictures already queued, then starts the wait for the animation afresh.
    infoView_->artView()->addImageToQueue(image);
    scheduleArtViewAnimations();
}

void ItemInfoViewController::grabberFinished(const std::shared_ptr<PeravoGrabber>&) {
    // A subclass that makes itself a grabber's delegate has to override this.
    raiseSubclassResponsibility(*this, __func__);
}

bool ItemInfoViewController::showsArtwork() const {
    // Without an address there is nothing to wait for. With one, the answer stays false until a
    // header exists and has a picture.
    if (!imageRequestURLStr()) return true;
    return infoView_ && !infoView_->artView()->images().empty();
}
