/*
 * Turns a creative's JSON into a drawn ad. displayWithJSONDictionary reads the fields into members
 * and starts the image request; the rest waits for imageCacheRequestDidComplete, which fills the
 * image view or the GIF page, reports the size, counts the display unless it is deferred, and then
 * reports the end of loading. A tap hands the destination to the delegate and sends the tap
 * tracking. The view must be owned by a shared_ptr, since its callbacks rely on shared_from_this.
 * The last companion id is one value shared by all these views.
 */
#include "Classes/ads/VQLCustomDFPAdView.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/ads/VQLAdSource.h"
#include "Classes/cards/VQAdTrackingManager.h"
#include "Classes/cards/VQUItemTextHTML.h"
#include "Classes/net/VQDImageCache.h"
#include "Classes/net/VQDImageCacheRequest.h"
#include "Classes/ui/UIColor+VQF.h"
#include "platform/foundation/URL.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/WebView.h"

using namespace platform;

namespace {

std::optional<std::string> customAdLastCompanion;

std::optional<std::string> customAdString(const Dictionary& dictionary, const char* key) {
    auto it = dictionary.find(key);
    if (it == dictionary.end()) return std::nullopt;
    return it->second.stringValue();
}

// Entries that are not text are dropped and the rest keep their order; a missing key or a value
// that is no array gives an empty list.
std::vector<std::string> customAdStrings(const Dictionary& dictionary, const char* key) {
    std::vector<std::string> out;
    auto it = dictionary.find(key);
    if (it == dictionary.end() || !it->second.isArray()) return out;
    for (const auto& element : it->second.array())
        if (element.isString()) out.push_back(element.string());
    return out;
}

// The destination of a list of link descriptions: its first, when that is a dictionary.
std::shared_ptr<PeravoExternalLink> customAdLink(const Value& list) {
    if (!list.isArray() || list.array().empty() || !list[0].isDictionary()) return nullptr;
    return PeravoExternalLink::initWithAttributes(list[0].dictionary());
}

// A URL placed inside the GIF page's markup: only web addresses, with markup characters escaped.
std::optional<std::string> customAdGIFSource(const std::string& url) {
    auto parsed = URL::URLWithString(url);
    if (!parsed || (parsed->scheme() != "http" && parsed->scheme() != "https")) return std::nullopt;
    return VQUItemTextHTML::escapedText(url);
}

} // namespace

VQLCustomDFPAdView::VQLCustomDFPAdView(Private, Rect frame)
    : VQLAdView(frame), imageView_(std::make_shared<ImageView>(bounds())) {
    imageView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    addSubview(imageView_);
}

// The delegate is cleared before the cancel, so the request can't call back into a view that is
// being destroyed.
VQLCustomDFPAdView::~VQLCustomDFPAdView() {
    if (!imageRequest_) return;
    imageRequest_->setDelegate({});
    if (auto cache = VQLAdSource::hooks().imageCache ? VQLAdSource::hooks().imageCache() : nullptr)
        cache->cancelRequest(imageRequest_);
}

std::shared_ptr<VQLCustomDFPAdView> VQLCustomDFPAdView::initWithFrame(Rect frame) {
    auto view = std::make_shared<VQLCustomDFPAdView>(Private{}, frame);
    // The recognizer needs a shared_ptr to the view, which does not exist yet inside the
    // constructor. Its action holds the view weakly, because the view owns the recognizer and a
    // strong capture would keep both alive for good.
    view->tapRecognizer_ = std::make_shared<GestureRecognizer>(GestureKind::Tap, view);
    view->tapRecognizer_->setAction([weak = std::weak_ptr<VQLCustomDFPAdView>(view)](GestureRecognizer& tap) {
        auto self = weak.lock();
        if (self && tap.state() == GestureState::Ended) self->simulateTap();
    });
    return view;
}

// displayWithJSONDictionary does not run this check itself. A value such as "/ad.png" fails for
// want of a scheme.
bool VQLCustomDFPAdView::jsonDictionaryIsValidAd(const Dictionary& dictionary) {
    auto it = dictionary.find("image");
    if (it == dictionary.end() || !it->second.isString()) return false;
    auto url = URL::URLWithString(it->second.string());
    return url && !url->scheme().empty();
}

std::optional<std::string> VQLCustomDFPAdView::lastCompanionAdId() { return customAdLastCompanion; }

void VQLCustomDFPAdView::setLastCompanionAdId(std::optional<std::string> id) { customAdLastCompanion = std::move(id); }

void VQLCustomDFPAdView::displayWithJSONDictionary(const Dictionary& dictionary) {
    sequence_.checkCalledOnValidSequence();
    companion_ = customAdString(dictionary, "companion");
    imageURLStr_ = customAdString(dictionary, "image");
    displayURLStrs_ = customAdStrings(dictionary, "display_tracking");
    tapURLStrs_ = customAdStrings(dictionary, "tap_tracking");
    adIsAnimatedGIF_ = customAdString(dictionary, "image_type") == "anim_gif";
    if (auto hex = customAdString(dictionary, "background_color")) backgroundColor_ = vqf_colorFromHexString(*hex);
    if (auto hex = customAdString(dictionary, "foreground_color")) foregroundColor_ = vqf_colorFromHexString(*hex);
    auto bokeh = dictionary.find("bokeh_colors");
    if (bokeh != dictionary.end() && bokeh->second.isArray() && !bokeh->second.array().empty()) {
        // Entries that give no colour are skipped before the padding: two readable colours A and B
        // become A, B, B, B, and a list of five stays five.
        std::vector<ColorPtr> colours;
        for (const auto& element : bokeh->second.array())
            if (auto colour = vqf_colorFromHexString(element.stringValue())) colours.push_back(colour);
        // The listen button wants four: a short list repeats its last colour.
        while (!colours.empty() && colours.size() < 4) colours.push_back(colours.back());
        bokehColors_ = std::move(colours);
    }
    jsonDict_ = dictionary;
    destination_.reset();
    auto found = dictionary.find("destination");
    if (found != dictionary.end()) {
        // A dictionary is looked up under "ios" for its list of links; a plain array is taken as
        // that list directly. With neither, the ad has no destination and a tap only sends
        // tracking.
        if (found->second.isDictionary()) destination_ = customAdLink(found->second["ios"]);
        if (!destination_) destination_ = customAdLink(found->second);
    }
    requestImage();
}

void VQLCustomDFPAdView::requestImage() {
    // Clears the old picture first, so it does not stand in for the new ad while that ad's own
    // image loads.
    imageView_->setImage(nullptr);
    auto cache = VQLAdSource::hooks().imageCache ? VQLAdSource::hooks().imageCache() : nullptr;
    if (imageRequest_) {
        imageRequest_->setDelegate({});
        if (cache) cache->cancelRequest(imageRequest_);
        imageRequest_.reset();
    }
    auto made = VQDImageCacheRequest::requestWithURLString(cache, imageURLStr_);
    if (!made) return;
    imageRequest_ = *made;
    imageRequest_->setDelegate(
        std::shared_ptr<VQDImageCacheRequestDelegate>(std::static_pointer_cast<VQLCustomDFPAdView>(shared_from_this()), this));
    if (cache) cache->submitRequest(imageRequest_);
}

Size VQLCustomDFPAdView::reportedSizeForImageSize(Size size) {
    // Only the width decides: 640 x 100 is reported as 320 x 50 and 600 x 500 as 300 x 250, while
    // 320 x 50 passes unchanged.
    if (size.width == 600 || size.width == 640) return {size.width / 2, size.height / 2};
    return size;
}

void VQLCustomDFPAdView::imageCacheRequestDidComplete(VQDImageCacheRequest& request) {
    sequence_.checkCalledOnValidSequence();
    // A completion from a request that requestImage has since replaced is ignored, so an old image
    // can't land in the new ad.
    if (&request != imageRequest_.get()) return;
    // The member is emptied now, as nothing is pending any more, and the local keeps the request
    // alive to the end of this method even if a delegate call starts another ad.
    auto keep = std::move(imageRequest_);
    imageView_->setHidden(adIsAnimatedGIF_);
    auto image = request.image();
    if (!image) return;
    if (adIsAnimatedGIF_) {
        if (auto source = customAdGIFSource(imageURLStr_.value_or(""))) {
            if (!gifWebView_) {
                gifWebView_ = std::make_shared<WebView>(bounds());
                gifWebView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
                addSubview(gifWebView_);
            }
            gifWebView_->loadHTMLString("<html><body style=\"margin:0px; padding:0px;\"><img src=\"" + *source +
                                            "\" width=\"100%\" height=\"100%\" /></body></html>",
                                        std::nullopt);
        }
    } else {
        imageView_->setImage(image);
    }
    // Holds the view through the delegate calls, either of which may drop the last outside
    // reference. The delegate is locked afresh for each call because the first may replace or
    // release it.
    auto self = std::static_pointer_cast<VQLCustomDFPAdView>(shared_from_this());
    if (auto d = delegate_.lock()) d->dfpAdViewDidResize(*this, reportedSizeForImageSize(image->size()));
    if (!useDeferredDisplay_) countDisplay();
    if (auto d = delegate_.lock()) d->dfpAdViewDidFinishLoading(*this);
}

void VQLCustomDFPAdView::sendDeferredDisplay() {
    if (useDeferredDisplay_) countDisplay();
}

void VQLCustomDFPAdView::countDisplay() {
    if (companion_) setLastCompanionAdId(companion_);
    for (const auto& url : displayURLStrs_) VQAdTrackingManager::request(url);
}

void VQLCustomDFPAdView::simulateTap() {
    // Tap tracking is sent after the open request, and also when there is no destination or no
    // delegate.
    if (destination_)
        if (auto url = destination_->actionURLString())
            if (auto d = delegate_.lock()) d->dfpAdViewRequestsOpenURL(*this, *url, destination_->useExternalBrowser());
    for (const auto& url : tapURLStrs_) VQAdTrackingManager::request(url);
}
