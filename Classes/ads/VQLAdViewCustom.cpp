/*
 * Shows an ad page in a web view that fills the banner. setContent starts the load, and each
 * navigation then passes through the should-start method, which lets it proceed or turns it into a
 * routed request. The reply to such a request comes back through answer, which calls a function of
 * the page by script. Requests still waiting are kept in requests_ and cancelled with the view.
 */
#include "Classes/ads/VQLAdViewCustom.h"

#include "Classes/cards/PeravoBrowserContent.h"
#include "Classes/ui/NSString+VQScript.h"

#include <cctype>

using namespace platform;

VQLAdViewCustom::VQLAdViewCustom(Private, Rect frame) : VQLAdView(frame), webview_(std::make_shared<WebView>(frame)) {
    setContentSize(frame.size);
    setContentOffset({0, 0});
    webview_->setBackgroundColor(Color::clearColor());
    webview_->setScrollEnabled(false);
    webview_->setAllowsInlineMediaPlayback(true);
    addSubview(webview_);
}

VQLAdViewCustom::~VQLAdViewCustom() {
    webview_->stopLoading();
    webview_->setDelegate({});
    for (const auto& request : requests_) request->cancel();
}

std::shared_ptr<VQLAdViewCustom> VQLAdViewCustom::initWithFrame(Rect frame) {
    auto view = std::make_shared<VQLAdViewCustom>(Private{}, frame);
    // Can't be done in the constructor, where no shared_ptr to the view exists yet.
    view->webview_->setDelegate(std::static_pointer_cast<VQLAdViewCustom>(view));
    return view;
}

void VQLAdViewCustom::layoutSubviews() {
    VQLAdView::layoutSubviews();
    webview_->setFrame(Rect(0, 0, bounds().width(), bounds().height()));
}

void VQLAdViewCustom::setContent(std::shared_ptr<PeravoBrowserContent> content) {
    sequence_.checkCalledOnValidSequence();
    content_ = std::move(content);
    // Null content leaves the loaded page in place. Otherwise a URL takes precedence over HTML.
    if (!content_) return;
    if (content_->urlStr())
        webview_->loadRequest(*content_->urlStr());
    else if (content_->html())
        webview_->loadHTMLString(*content_->html(), std::nullopt);
}

std::optional<std::string> VQLAdViewCustom::replyScript(const std::string& callback, long status, const std::string& results) {
    // The name comes from the page's link: it goes into script only as a plain identifier.
    if (callback.empty() || std::isdigit(static_cast<unsigned char>(callback[0]))) return std::nullopt;
    // Read as unsigned char because isalnum is undefined for negative values.
    for (unsigned char c : callback)
        if (!std::isalnum(c) && c != '_' && c != '$') return std::nullopt;
    // The status is written as a number and the results as a string literal: callback "done" with
    // 200 gives a script starting with done(200,
    return callback + "(" + std::to_string(status) + "," + vq_scriptStringLiteral(results) + ");";
}

bool VQLAdViewCustom::webViewShouldStartLoadWithRequest(WebView&, const std::optional<std::string>& url, WebViewNavigationType) {
    sequence_.checkCalledOnValidSequence();
    if (!url) return false;
    // The load started by setContent also passes through here and must not be routed.
    if (content_ && content_->urlStr() == url) return true;
    const auto& routing = VQUWebLinkRouting::current();
    // A plain web link navigates inside the banner.
    if (!routing.handles || !routing.handles(*url) || !routing.submit) return true;
    // The reply may arrive inside submit, before the request is known. This flag then keeps the
    // finished request out of requests_.
    auto answered = std::make_shared<bool>(false);
    // Filled in after submit returns, since the callback is created before the request. It is weak
    // so that a request holding the callback doesn't keep itself alive.
    auto held = std::make_shared<std::weak_ptr<VQUWebLinkRouting::Request>>();
    auto weak = std::weak_ptr<VQLAdViewCustom>(std::static_pointer_cast<VQLAdViewCustom>(shared_from_this()));
    auto request = routing.submit(*url, content_ ? content_->urlStr() : std::nullopt,
                                  [weak, answered, held](long status, const std::string& results, const std::string& callback) {
                                      *answered = true;
                                      if (auto self = weak.lock()) self->answer(held->lock(), status, results, callback);
                                  });
    if (request && !*answered) {
        *held = request;
        requests_.push_back(request);
    }
    // The web view stays on its page; a routed link is answered by script alone.
    return false;
}

void VQLAdViewCustom::answer(const std::shared_ptr<VQUWebLinkRouting::Request>& request, long status, const std::string& results,
                             const std::string& callback) {
    if (auto script = replyScript(callback, status, results)) webview_->stringByEvaluatingJavaScriptFromString(*script);
    // Runs even if the callback name was refused, so an answered request is always released.
    if (request) std::erase(requests_, request);
}
