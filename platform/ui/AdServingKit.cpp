#include "platform/ui/AdServingKit.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/JSONSerialization.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/URLSession.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/WebView.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>

namespace platform::adserving {

namespace {

constexpr const char* kErrorDomain = "AdServingErrorDomain";
enum ErrorCode { NoServer = 1, NoFill = 2, ServerError = 3, BadAnswer = 4 };

Error adServingError(int code, std::string description) { return Error{kErrorDomain, code, std::move(description), {}}; }

std::size_t adServingDepth(const Value& value) {
    std::size_t deepest = 0;
    if (value.isArray())
        for (const auto& element : value.array()) deepest = std::max(deepest, adServingDepth(element));
    else if (value.isDictionary())
        for (const auto& [key, element] : value.dictionary()) deepest = std::max(deepest, adServingDepth(element));
    else
        return 0;
    return deepest + 1;
}

// What an answer holds, read on the loading thread.
struct Answer {
    std::optional<Error> error;
    std::string kind; // "markup", "image" or "event"
    std::string markup;
    std::shared_ptr<const Image> image;
    std::string eventName;
    std::optional<std::string> eventInfo;
    std::string networkClassName = "AdServingNetwork";
};

Answer adServingRead(const std::optional<Data>& data, const std::optional<URLResponse>& response,
                     const std::optional<Error>& error) {
    Answer answer;
    if (error) {
        answer.error = *error;
        return answer;
    }
    const long status = response ? response->statusCode : 0;
    if (status == 204 || (status == 200 && (!data || data->empty()))) {
        answer.error = adServingError(NoFill, "No ad to show");
        return answer;
    }
    if (status != 200) {
        answer.error = adServingError(ServerError, "The ad server answered " + std::to_string(status));
        return answer;
    }
    if (auto network = response->valueForHTTPHeaderField("X-Ad-Network")) answer.networkClassName = *network;
    const std::string type = response->valueForHTTPHeaderField("Content-Type").value_or("");
    if (type.starts_with("image/")) {
        auto image = Image::imageWithData(*data);
        if (!image) {
            answer.error = adServingError(BadAnswer, "The ad's image does not decode");
            return answer;
        }
        answer.kind = "image";
        answer.image = *image;
        return answer;
    }
    if (type.starts_with("application/json")) {
        auto json = JSONSerialization::JSONObjectWithData(*data);
        if (!json || !json->isDictionary() || !(*json)["app_event"].isDictionary() ||
            adServingDepth(*json) > kMaximumEventDepth) {
            answer.error = adServingError(BadAnswer, "The ad's event is not understood");
            return answer;
        }
        const Value& event = (*json)["app_event"];
        answer.kind = "event";
        answer.eventName = event["name"].stringValue().value_or("");
        const Value& info = event["info"];
        if (info.isString()) {
            answer.eventInfo = info.string();
        } else if (!info.isNull()) {
            if (auto text = JSONSerialization::dataWithJSONObject(info))
                answer.eventInfo = std::string(text->begin(), text->end());
        }
        return answer;
    }
    answer.kind = "markup";
    answer.markup.assign(data->begin(), data->end());
    return answer;
}

// Loads the serve address on the shared session's thread and reads the answer there.
void adServingFetch(const std::string& adUnitID, Size size, const std::string& sizeText, const Request& request,
                    std::function<void(Answer)> done) {
    auto url = Kit::serveURL(adUnitID, sizeText, request);
    Kit::shared().record({adUnitID, size, request, url.value_or("")});
    if (!url) {
        DispatchQueue::global()->async([done = std::move(done)] {
            Answer answer;
            answer.error = adServingError(NoServer, "No ad server");
            done(std::move(answer));
        });
        return;
    }
    URLRequest get(*url);
    get.setTimeoutInterval(kLoadTimeout);
    get.setMaximumDuration(kLoadTimeout);
    get.setMaximumResponseLength(kMaximumAnswerBytes);
    auto task = URLSession::sharedSession()->dataTaskWithRequest(
        std::move(get),
        [done = std::move(done)](const std::optional<Data>& data, const std::optional<URLResponse>& response,
                                 const std::optional<Error>& error) { done(adServingRead(data, response, error)); });
    task->resume();
}

// The last reference to a view is given up on the main thread.
template <typename T>
void adServingReleaseOnMain(std::shared_ptr<T> object) {
    RunLoop::main().perform([object = std::move(object)] {});
}

} // namespace

Kit& Kit::shared() {
    static Kit kit;
    return kit;
}

void Kit::resetForTesting() {
    Kit& kit = shared();
    std::lock_guard lock(kit.mutex_);
    kit.serveBaseURL_.reset();
    kit.loads_.clear();
}

std::optional<std::string> Kit::serveBaseURL() const {
    std::lock_guard lock(mutex_);
    return serveBaseURL_;
}

void Kit::setServeBaseURL(std::optional<std::string> url) {
    std::lock_guard lock(mutex_);
    serveBaseURL_ = std::move(url);
}

std::vector<RecordedLoad> Kit::loads() const {
    std::lock_guard lock(mutex_);
    return loads_;
}

void Kit::record(RecordedLoad load) {
    std::lock_guard lock(mutex_);
    loads_.push_back(std::move(load));
}

std::optional<std::string> Kit::serveURL(const std::string& adUnitID, const std::string& size, const Request& request) {
    auto base = shared().serveBaseURL();
    if (!base || base->empty()) return std::nullopt;
    std::string url = *base + "/ads/serve?unit=" + percentEncodeUnreserved(adUnitID) + "&size=" + percentEncodeUnreserved(size);
    if (request.gender != Gender::Unknown) url += request.gender == Gender::Male ? "&gender=m" : "&gender=f";
    if (!request.keywords.empty()) {
        std::string joined;
        for (const auto& keyword : request.keywords) joined += (joined.empty() ? "" : ",") + keyword;
        url += "&kw=" + percentEncodeUnreserved(joined);
    }
    if (request.location) {
        char text[96];
        std::snprintf(text, sizeof text, "&lat=%f&lon=%f", request.location->latitude, request.location->longitude);
        url += text;
    }
    for (const auto& [key, value] : request.customTargeting)
        url += "&t." + percentEncodeUnreserved(key) + "=" + percentEncodeUnreserved(value.stringValue().value_or(""));
    return url;
}

BannerView::BannerView(Rect frame) : View(frame) {}

void BannerView::setDelegate(std::weak_ptr<BannerViewDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

void BannerView::setAppEventDelegate(std::weak_ptr<AppEventDelegate> delegate) {
    std::lock_guard lock(mutex_);
    appEventDelegate_ = std::move(delegate);
}

void BannerView::setAdSizeDelegate(std::weak_ptr<AdSizeDelegate> delegate) {
    std::lock_guard lock(mutex_);
    adSizeDelegate_ = std::move(delegate);
}

std::shared_ptr<BannerViewDelegate> BannerView::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

std::shared_ptr<AppEventDelegate> BannerView::appEventDelegate() const {
    std::lock_guard lock(mutex_);
    return appEventDelegate_.lock();
}

std::shared_ptr<AdSizeDelegate> BannerView::adSizeDelegate() const {
    std::lock_guard lock(mutex_);
    return adSizeDelegate_.lock();
}

std::string BannerView::adUnitID() const {
    std::lock_guard lock(mutex_);
    return adUnitID_;
}

void BannerView::setAdUnitID(std::string id) {
    std::lock_guard lock(mutex_);
    adUnitID_ = std::move(id);
}

void BannerView::loadRequest(const Request& request) {
    const Size size = bounds().size;
    char sizeText[32];
    std::snprintf(sizeText, sizeof sizeText, "%.0fx%.0f", size.width, size.height);
    auto weak = std::weak_ptr<BannerView>(std::static_pointer_cast<BannerView>(shared_from_this()));
    adServingFetch(adUnitID(), size, sizeText, request, [weak](Answer answer) {
        auto self = weak.lock();
        if (!self) return;
        if (answer.error) {
            if (auto d = self->delegate()) d->adViewDidFailToReceiveAd(*self, *answer.error);
        } else {
            if (answer.kind == "event") {
                if (auto d = self->appEventDelegate()) d->adViewDidReceiveAppEvent(*self, answer.eventName, answer.eventInfo);
            }
            RunLoop::main().perform([weak, answer] {
                auto view = weak.lock();
                if (!view) return;
                ViewPtr creative;
                if (answer.kind == "image") {
                    creative = std::make_shared<ImageView>(view->bounds());
                    std::static_pointer_cast<ImageView>(creative)->setImage(answer.image);
                } else if (answer.kind == "markup") {
                    auto web = std::make_shared<WebView>(view->bounds());
                    web->loadHTMLString(answer.markup, std::nullopt);
                    creative = web;
                }
                view->place(answer.kind == "event" ? std::string() : answer.kind, creative);
            });
            if (auto d = self->delegate()) d->adViewDidReceiveAd(*self);
        }
        adServingReleaseOnMain(std::move(self));
    });
}

void BannerView::place(const std::string& kind, ViewPtr creative) {
    if (creative_) creative_->removeFromSuperview();
    creative_ = std::move(creative);
    creativeKind_ = kind;
    hasAd_ = true;
    if (creative_) {
        creative_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        addSubview(creative_);
    }
}

void BannerView::recordImpression() {
    if (manualImpressions_ && hasAd_) ++impressions_;
}

void BannerView::simulateClick() {
    if (auto d = delegate()) d->adViewWillPresentScreen(*this);
}

void BannerView::simulateDismissScreen() {
    if (auto d = delegate()) d->adViewDidDismissScreen(*this);
}

void BannerView::simulateLeaveApplication() {
    if (auto d = delegate()) d->adViewWillLeaveApplication(*this);
}

void BannerView::simulateAppEvent(const std::string& name, const std::optional<std::string>& info) {
    if (auto d = appEventDelegate()) d->adViewDidReceiveAppEvent(*this, name, info);
}

std::string Interstitial::adUnitID() const {
    std::lock_guard lock(mutex_);
    return adUnitID_;
}

void Interstitial::setAdUnitID(std::string id) {
    std::lock_guard lock(mutex_);
    adUnitID_ = std::move(id);
}

void Interstitial::setDelegate(std::weak_ptr<InterstitialDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

std::shared_ptr<InterstitialDelegate> Interstitial::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

void Interstitial::loadRequest(const Request& request) {
    {
        std::lock_guard lock(mutex_);
        if (loading_ || ready_) return;
        loading_ = true;
    }
    adServingFetch(adUnitID(), {}, "interstitial", request, [weak = weak_from_this()](Answer answer) {
        auto self = weak.lock();
        if (!self) return;
        {
            std::lock_guard lock(self->mutex_);
            self->loading_ = false;
            self->ready_ = !answer.error;
            if (!answer.error) self->networkClassName_ = answer.networkClassName;
        }
        if (auto d = self->delegate()) {
            if (answer.error)
                d->interstitialDidFailToReceiveAd(*self, *answer.error);
            else
                d->interstitialDidReceiveAd(*self);
        }
    });
}

bool Interstitial::isReady() const {
    std::lock_guard lock(mutex_);
    return ready_;
}

void Interstitial::presentFromRootViewController(const std::shared_ptr<ViewController>& controller) {
    if (!controller || !isReady()) return;
    if (auto d = delegate()) d->interstitialWillPresentScreen(*this);
}

std::string Interstitial::adNetworkClassName() const {
    std::lock_guard lock(mutex_);
    return networkClassName_;
}

void Interstitial::simulateDismiss() {
    {
        std::lock_guard lock(mutex_);
        ready_ = false;
    }
    if (auto d = delegate()) {
        d->interstitialWillDismissScreen(*this);
        d->interstitialDidDismissScreen(*this);
    }
}

void Interstitial::simulateLeaveApplication() {
    if (auto d = delegate()) d->interstitialWillLeaveApplication(*this);
}

} // namespace platform::adserving
