/*
 * Carries one house ad from its attributes to a loaded or failed report, and turns links followed
 * in it into click reports. loadAd fills the web view straight from an HTML snippet, or starts a
 * grabber whose result grabberFinished puts there. Both paths race the timeout, and reported_ lets
 * only the first outcome through. Outcomes found inside a call are queued on the main run loop
 * through later, while the timer reports directly. setDown drops the delegate first, then cancels
 * what is still pending.
 */
#include "Classes/ads/VQLAdSourceAgentHouse.h"

#include "Classes/net/PeravoGrabber.h"
#include "platform/ui/ViewController.h"

#include <cstdlib>

using namespace platform;

VQLAdSourceAgentHouse::VQLAdSourceAgentHouse(std::weak_ptr<ViewController> owner, Size nominalSize, std::size_t type)
    : VQLAdSourceAgent(std::move(owner), nominalSize, type) {
    auto& center = NotificationCenter::defaultCenter();
    settingDownObserver_ =
        ScopedObserver(center, center.addObserver(kSettingDownNotification, owningViewController().get(),
                                                  [this](const Notification&) { owningViewController_.reset(); }));
}

VQLAdSourceAgentHouse::~VQLAdSourceAgentHouse() {
    stopTimeout();
    if (grabber_) grabber_->cancel();
    // Tasks were queued with this as their key, so the same pointer removes them here.
    RunLoop::main().cancelPerforms(this);
}

std::shared_ptr<VQLAdSourceAgentHouse> VQLAdSourceAgentHouse::make(std::weak_ptr<ViewController> owner, Size nominalSize,
                                                                   std::size_t type) {
    return std::make_shared<VQLAdSourceAgentHouse>(std::move(owner), nominalSize, type);
}

Size VQLAdSourceAgentHouse::compatibleSize(Size nominal) {
    // A nominal 768 by 90 becomes 703 by 90; 320 by 50, or a width of exactly 700, passes
    // unchanged.
    if (nominal.width > 700) return {703, 90};
    return nominal;
}

void VQLAdSourceAgentHouse::setDown() {
    delegate_.reset();
    stopTimeout();
    if (grabber_) {
        // Moving the grabber out first leaves grabber_ null, so a callback made during cancel
        // would fail the identity test in grabberFinished and do nothing.
        auto grabber = std::move(grabber_);
        grabber->cancel();
    }
    RunLoop::main().cancelPerforms(this);
    if (webView_) webView_->setDelegate({});
    webView_.reset();
}

bool VQLAdSourceAgentHouse::loadAd() {
    // An existing web view means a load was already started; a second call restarts neither it nor
    // the timer.
    if (webView_) return true;
    const bool noSrc = attributeIsEmpty(attributes_, "src");
    const bool noURL = attributeIsEmpty(attributes_, "url");
    // Nothing to show: the waterfall moves on rather than waiting for a report that never comes.
    if (noSrc && noURL) return false;
    const Size size = compatibleSize(nominalSize_);
    webView_ = std::make_shared<WebView>(Rect(0, 0, size.width, size.height));
    webView_->setAutoresizingMask(AutoresizingFlexibleLeftMargin | AutoresizingFlexibleRightMargin);
    webView_->setDelegate(std::dynamic_pointer_cast<WebViewDelegate>(shared_from_this()));
    startTimeout();
    // The snippet wins when both attributes are filled. loadingURL_ then stays unset, which leaves
    // about:blank as the one address the view may load.
    if (!noSrc) {
        webView_->loadHTMLString(attributes_.at("src").stringValue().value_or(""), std::nullopt);
        later([](VQLAdSourceAgentHouse& self) { self.reportLoaded(); });
        return true;
    }
    loadingURL_ = attributes_.at("url").stringValue();
    grabber_ = PeravoGrabber::initWithUrl(loadingURL_.value_or(""),
                                          std::dynamic_pointer_cast<PeravoGrabberDelegate>(shared_from_this()));
    // Without a grabber no callback would come, so the failure is queued here; the caller still
    // gets true and hears of it through the delegate.
    if (!grabber_) later([](VQLAdSourceAgentHouse& self) { self.reportFailed(); });
    return true;
}

void VQLAdSourceAgentHouse::grabberFinished(const std::shared_ptr<PeravoGrabber>& grabber) {
    // A result from a grabber that was replaced or dropped is ignored.
    if (grabber != grabber_) return;
    grabber_.reset();
    const auto& body = grabber->result();
    // Any status but 200 fails, even 204. A body that is present but empty still counts as loaded.
    if (!webView_ || grabber->error() || grabber->resultStatus() != 200 || !body) {
        later([](VQLAdSourceAgentHouse& self) { self.reportFailed(); });
        return;
    }
    webView_->loadHTMLString(std::string(body->begin(), body->end()), loadingURL_);
    later([](VQLAdSourceAgentHouse& self) { self.reportLoaded(); });
}

template <typename Task>
void VQLAdSourceAgentHouse::later(Task task) {
    // The weak pointer keeps a queued task from prolonging the agent's life; once locked, it holds
    // the agent until the task returns, even if the delegate lets go of it meanwhile.
    RunLoop::main().perform(
        [weak = std::weak_ptr<VQLAdSourceAgent>(shared_from_this()), task] {
            if (auto self = std::static_pointer_cast<VQLAdSourceAgentHouse>(weak.lock())) task(*self);
        },
        this);
}

void VQLAdSourceAgentHouse::startTimeout() {
    stopTimeout();
    timedOut_ = false;
    timeoutTimer_ = RunLoop::main().schedule(
        timeoutDuration_,
        [weak = std::weak_ptr<VQLAdSourceAgent>(shared_from_this())] {
            auto self = std::static_pointer_cast<VQLAdSourceAgentHouse>(weak.lock());
            if (!self || self->reported_) return;
            self->timedOut_ = true;
            if (self->grabber_) self->grabber_->cancel();
            self->grabber_.reset();
            if (self->webView_) {
                self->webView_->setDelegate({});
                self->webView_->stopLoading();
            }
            self->reportFailed();
        },
        0, this);
}

void VQLAdSourceAgentHouse::stopTimeout() {
    if (timeoutTimer_) timeoutTimer_->cancel();
    timeoutTimer_.reset();
}

void VQLAdSourceAgentHouse::reportLoaded() {
    // Set before the delegate is called, the flag also stops a repeated report made from inside
    // that call.
    if (reported_) return;
    reported_ = true;
    stopTimeout();
    if (logItem_) logItem_->logGet();
    if (auto d = delegate()) d->sourceAgentLoadedAdView(*this, webView_);
}

void VQLAdSourceAgentHouse::reportFailed() {
    if (reported_) return;
    reported_ = true;
    stopTimeout();
    if (logItem_) logItem_->logError();
    if (auto d = delegate()) d->sourceAgentFailedToLoadAdView(*this);
}

void VQLAdSourceAgentHouse::reportTap(const std::string& url) {
    if (logItem_) {
        logItem_->setURL(url);
        logItem_->logClick();
    }
    auto it = attributes_.find("external_browser");
    // Only a leading nonzero number opens the link externally: "1" does, while "0", "yes" or a
    // missing attribute does not.
    const bool externally =
        it != attributes_.end() && std::strtol(it->second.stringValue().value_or("0").c_str(), nullptr, 10) != 0;
    if (auto d = delegate()) d->sourceAgentRequestsOpenURL(*this, url, externally);
}

bool VQLAdSourceAgentHouse::webViewShouldStartLoadWithRequest(WebView&, const std::optional<std::string>& url,
                                                              WebViewNavigationType type) {
    if (!url) return false;
    // The navigation type matters too: a clicked link back to the ad's own address is still
    // refused and reported.
    if (type == WebViewNavigationType::Other && (*url == "about:blank" || *url == loadingURL_)) return true;
    later([tapped = *url](VQLAdSourceAgentHouse& self) { self.reportTap(tapped); });
    return false;
}
