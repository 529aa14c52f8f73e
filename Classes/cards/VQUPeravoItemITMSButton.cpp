/*
 * Decides whether a store link can be offered, draws the matching image and turns a tap into a
 * link request. setItem and setTapDestination settle the availability, which drives both the
 * enabled state and the image. A tap picks the destination's address or else the item's, wraps the
 * latter in a link and hands it to the submitStoreLink hook. The hook's begin and finish reports
 * put up and remove the spinner, and a request number tells the latest request's reports from
 * older ones.
 */
#include "Classes/cards/VQUPeravoItemITMSButton.h"

#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/cards/VQUItemButtonHooks.h"
#include "Classes/net/VQFImageManager.h"
#include "Classes/ui/VQUBusyStateView.h"
#include "Classes/ui/VQULocalizedString.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Image.h"

#include <map>

using namespace platform;

VQUPeravoItemITMSButton::VQUPeravoItemITMSButton() : VQUPeravoItemButton({{0, 0}, defaultSize()}) {
    setAutoresizingMask(AutoresizingFlexibleLeftMargin);
    setContentMode(ContentMode::ScaleAspectFit);
    setAccessibilityLabel(VQULocalizedString::generalITMSButtonAccessibilityLabelStringKey());
    // Runs updateButtonImage inside the constructor. That is possible because an unavailable
    // button returns there before shared_from_this, which would throw while no shared pointer owns
    // the object yet.
    setIsAvailable(false);
}

VQUPeravoItemITMSButton::~VQUPeravoItemITMSButton() {
    *alive_ = false;
    if (cancelRequest_) cancelRequest_();
}

std::shared_ptr<VQUPeravoItemITMSButton> VQUPeravoItemITMSButton::button() { return std::make_shared<VQUPeravoItemITMSButton>(); }

// Type 1 and unknown types differ: 1 is named here, while the others fall back to defaultSize(),
// at present the same 100 by 50.
Size VQUPeravoItemITMSButton::sizeWithType(unsigned type) {
    switch (type) {
    case 0: return {65, 34};
    case 1: return {100, 50};
    case 2: return {112, 50};
    case 3: return {89, 33};
    case 4: return {44, 44};
    default: return defaultSize();
    }
}

// Looks are cached by key, not by image name, so types 1, 2 and 3 load the same picture under
// three keys. Types above 4 share the key of type 1. The map has no lock, hence the main thread.
std::shared_ptr<const Image> VQUPeravoItemITMSButton::imageForItunesButtonType(unsigned type) {
    static std::map<std::string, std::shared_ptr<const Image>> cache; // main thread
    const char* key = type == 0   ? "mini_default"
                      : type == 2 ? "full_large"
                      : type == 3 ? "card_toolbar"
                      : type == 4 ? "nav_bar"
                                  : "full_default";
    const char* name = type == 0   ? "ios7_icon-itns_normal"
                       : type == 4 ? "shoppingCartITunesBuyButton"
                                   : "ToolbarActionButtonITunesBuy";
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, Image::imageNamed(name)).first;
    return it->second;
}

std::optional<std::string> VQUPeravoItemITMSButton::storeURLForItem(const PeravoItem* item) {
    if (auto track = dynamic_cast<const PeravoTrack*>(item)) return track->itmsUrl();
    if (auto artist = dynamic_cast<const PeravoArtist*>(item)) return artist->itmsUrl();
    if (auto album = dynamic_cast<const PeravoAlbum*>(item)) return album->itmsUrl();
    return std::nullopt;
}

std::optional<std::string> VQUPeravoItemITMSButton::storeAddress(const PeravoItem* item,
                                                                 const std::shared_ptr<PeravoQuery>& search) {
    if (auto own = storeURLForItem(item)) return own;
    auto results = search ? search->readResults() : nullptr;
    // Only a single result is unambiguous enough to stand for the item; none or several give no
    // address.
    if (!results || results->count() != 1 || results->contentType() < 1 || results->contentType() > 3) return std::nullopt;
    return storeURLForItem(results->objectAtIndex(0).get());
}

void VQUPeravoItemITMSButton::setItem(std::shared_ptr<PeravoItem> item) {
    VQUPeravoItemButton::setItem(std::move(item));
    // Handlers from the previous item go first: without this a second setItem would leave two
    // sets, and one tap would run buyButtonTapped twice.
    removeTarget(this, ControlEventTouchUpInside | ControlEventTouchDown | ControlEventTouchUpOutside | ControlEventTouchCancel);
    if (this->item()) {
        addTarget(
            this, [this](Control&) { buyButtonTapped(); }, ControlEventTouchUpInside);
        addTarget(
            this, [this](Control&) { buyButtonTapStart(); }, ControlEventTouchDown);
        addTarget(
            this, [this](Control&) { buyButtonTapEnd(); }, ControlEventTouchUpOutside | ControlEventTouchCancel);
    }
    // Looks at the item alone, so a tap destination that should enable the button for an item
    // without a store link has to be set after the item.
    setIsAvailable(storeURLForItem(this->item().get()).has_value());
}

void VQUPeravoItemITMSButton::setTapDestination(std::shared_ptr<PeravoExternalLink> link) {
    tapDestination_ = std::move(link);
    if (tapDestination_ && !tapDestination_->actionURLString().value_or("").empty()) setIsAvailable(true);
}

void VQUPeravoItemITMSButton::setIsAvailable(bool available) {
    available_ = available;
    setEnabled(available);
    updateButtonImage();
}

// The frame stays as it is; the handler runs last, when the new type and image are already in
// place, and not at all for an unchanged type.
void VQUPeravoItemITMSButton::setITunesButtonType(unsigned type) {
    if (type == type_) return;
    type_ = type;
    updateButtonImage();
    if (typeDidChange_) typeDidChange_();
}

void VQUPeravoItemITMSButton::updateButtonImage() {
    // Clears the earlier picture, so the store's image doesn't show while a destination's is
    // loading or when there is nothing to buy.
    if (!available_ || tapDestination_) {
        setImage(nullptr, ControlStateNormal);
        setImage(nullptr, ControlStateHighlighted);
    }
    if (!available_) return;
    if (!tapDestination_) {
        setImage(imageForItunesButtonType(type_), ControlStateNormal);
        setImage(imageForItunesButtonType(type_), ControlStateHighlighted);
        return;
    }
    const auto url = tapDestination_->imageURL();
    if (!url || url->empty()) return;
    // The destination's picture stands for the store's, once it arrives.
    std::weak_ptr<View> weakSelf = shared_from_this();
    const auto destination = tapDestination_;
    VQFImageManager::instance()->addRequestForURL(
        *url, [weakSelf, destination](std::shared_ptr<const Image> image, const auto&, const auto&, bool) {
            auto self = std::static_pointer_cast<VQUPeravoItemITMSButton>(weakSelf.lock());
            // The picture may arrive after another destination was set; comparing the pointers
            // drops it then. The weak reference lets the button go while the download runs.
            if (self && image && self->tapDestination_ == destination) self->setImage(image, ControlStateNormal);
        });
}

// Does nothing until setLoggingEnabled(true). Page, item ID and ID type are looked up at the time
// of the call, and a missing one is sent as an empty Value.
void VQUPeravoItemITMSButton::logImpression(const std::string& impression) {
    if (!loggingEnabled_) return;
    const auto& page = VQUItemButtonHooks::current().topPageIdentity;
    const auto pageName = page ? page() : std::nullopt;
    const auto id = item() ? item()->itemId() : std::nullopt;
    const auto idType = item() ? PeravoItem::itemIDTypeForPeravoDataType(item()->itemType()) : std::nullopt;
    LOG_GAEvent_UiEvent::logPageName(pageName ? Value(*pageName) : Value(), "buy", impression, idType ? Value(*idType) : Value(),
                                     id ? Value(*id) : Value(), {}, {}, {}, {}, "0", "0", {}, {}, "0");
}

void VQUPeravoItemITMSButton::buyButtonTapped() {
    if (!delegateAllowsAction()) return;
    const auto address = storeAddress(item().get(), storedSearch_);
    // A destination without an address doesn't count, and the tap falls back to the item's or the
    // stored search's address. One with an address wins over both.
    const bool destination = tapDestination_ && !tapDestination_->actionURLString().value_or("").empty();
    if (!address && !destination) return;
    logImpression("tap");
    // The member is emptied before the call, because a cancel that reports its end at once reaches
    // linkRequestDidFinish, which clears cancelRequest_; the function would otherwise be destroyed
    // while it runs.
    if (auto cancel = std::exchange(cancelRequest_, nullptr)) cancel();
    std::shared_ptr<PeravoExternalLink> link = tapDestination_;
    if (!destination) {
        const bool inApp = UserDefaults::standardUserDefaults().boolForKey("use_inapp_itunes_browser");
        link = PeravoExternalLink::initWithAttributes(
            {{"url", Value(*address)}, {"url_browser", Value(inApp ? "internal_itunes" : "external_itunes")}});
    }
    if (const auto& submit = VQUItemButtonHooks::current().submitStoreLink) {
        // A cancelled request still reports its end: only the latest one's reports count.
        const unsigned request = ++requestGeneration_;
        std::weak_ptr<bool> alive = alive_;
        // If request 1 is cancelled by a second tap, its late end compares 1 with 2 and is
        // ignored, so the spinner of request 2 stays.
        auto current = [this, alive, request] { return !alive.expired() && request == requestGeneration_; };
        cancelRequest_ = submit(
            link,
            [this, current] {
                if (current()) linkRequestWillBegin();
            },
            [this, current] {
                if (current()) linkRequestDidFinish();
            });
    }
    // A touch-up inside is bound to buyButtonTapped and not to buyButtonTapEnd, so the end of the
    // press is noted here.
    buyButtonTapEnd();
}

void VQUPeravoItemITMSButton::linkRequestWillBegin() {
    // A spinner left by a cancelled request, whose end was ignored, is taken over by the new one
    // instead of adding a second.
    if (progressView_) return;
    auto spinner = std::make_shared<VQUBusyStateView::Spinner>();
    spinner->setFrame({0, 0, frame().width(), frame().height()});
    addSubview(spinner);
    spinner->startAnimating();
    progressView_ = spinner;
}

void VQUPeravoItemITMSButton::linkRequestDidFinish() {
    if (progressView_) progressView_->removeFromSuperview();
    progressView_.reset();
    cancelRequest_ = nullptr;
}
