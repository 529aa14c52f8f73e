/*
 * Shows an address or markup in a platform web view, with a placeholder on top while it loads.
 * Each load stops the former one, puts up a new placeholder, resets the counters and tells the
 * delegate. The platform's callbacks then drive the state: loadCount_ counts starts not yet
 * matched by a finish, pageLoading_ marks a load already announced, and loadingStopped_ makes a
 * stopped load end as a failure. Navigation passes a filter first, which can finish the page or
 * refuse a path.
 */
#include "Classes/pages/VQUWebView.h"

#include "Classes/pages/VQUPlaceholderView.h"

#include "platform/foundation/DispatchQueue.h"

#include <libxml/uri.h>

using namespace platform;

namespace {

// The last component of the address's path, as the platform names it ("/" for the root).
std::string webViewLastPathComponent(const std::string& url) {
    // libxml2 also decodes percent escapes in the path, so the result is compared in plain form.
    // An address it can't parse gives an empty name.
    xmlURIPtr uri = xmlParseURI(url.c_str());
    if (!uri) return {};
    std::string path = uri->path ? uri->path : "";
    xmlFreeURI(uri);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // Trailing slashes are gone by now, so "/a/terms/" gives "terms"; a path without a slash is
    // returned whole.
    if (path == "/") return path;
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Two nulls count as the same colour, as do two objects of equal value.
bool webViewSameColor(const ColorPtr& a, const ColorPtr& b) { return a == b || (a && b && *a == *b); }

} // namespace

std::shared_ptr<VQUWebView> VQUWebView::initWithFrame(const Rect& frame) {
    auto view = std::make_shared<VQUWebView>(frame);
    // Done after construction, because the view can only be handed out as delegate once a
    // shared_ptr owns it.
    view->webView_->setDelegate(std::static_pointer_cast<WebViewDelegate>(view));
    return view;
}

VQUWebView::VQUWebView(const Rect& frame)
    : View(frame), placeholderBackgroundColor_(Color::clearColor()), webViewBackgroundColor_(Color::clearColor()) {
    webView_ = std::make_shared<WebView>(Rect{{0, 0}, frame.size});
    webView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    webView_->setBackgroundColor(webViewBackgroundColor_);
    // 0 turns detection off, so numbers and addresses in the text don't become links.
    webView_->setDataDetectorTypes(0);
    addSubview(webView_);
}

VQUWebView::~VQUWebView() {
    // The delegate goes first, so that stopping the load can't report to a view under destruction.
    webView_->setDelegate({});
    webView_->stopLoading();
    if (tapGesture_) tapGesture_->setDelegate({});
}

void VQUWebView::setURL(const std::optional<std::string>& url) {
    if (url == URL_) return;
    URL_ = url;
    loadURL();
}

void VQUWebView::loadURL() {
    sequence_.checkCalledOnValidSequence();
    webView_->stopLoading();
    loadingURL_ = URL_;
    if (URL_) webView_->loadRequest(*URL_);
    addPlaceHolderView();
    // Set before the platform reports the start: webViewDidStartLoad() then finds the load
    // announced and doesn't tell the delegate twice.
    pageLoading_ = true;
    loadCount_ = 0;
    if (auto d = delegate()) d->webViewWillLoadURL(*this, loadingURL_, 0);
}

void VQUWebView::loadHTMLStringBaseURL(const std::string& html, const std::optional<std::string>& baseURL) {
    baseURL_ = baseURL;
    HTMLString_ = html;
    loadHTMLString();
}

void VQUWebView::loadHTMLString() {
    sequence_.checkCalledOnValidSequence();
    // Markup has no address of its own; one left from an earlier load would otherwise be reported
    // with it.
    loadingURL_.reset();
    webView_->stopLoading();
    webView_->loadHTMLString(HTMLString_.value_or(""), baseURL_);
    addPlaceHolderView();
    pageLoading_ = true;
    loadCount_ = 0;
    if (auto d = delegate()) d->webViewWillLoadURL(*this, std::nullopt, 0);
}

void VQUWebView::stopLoading() {
    if (loadingStopped_ || !pageLoading_) return;
    // Remembered so that a finish arriving after the stop is reported as a failure, not as a
    // loaded page. The next finish or failure clears it.
    loadingStopped_ = true;
    webView_->stopLoading();
}

void VQUWebView::setTapFinishes(bool value) {
    if (value == tapFinishes_) return;
    tapFinishes_ = value;
    updateWebViewTapRecognizer();
}

void VQUWebView::setUsePlaceholderView(bool value) {
    if (value == usePlaceholderView_) return;
    usePlaceholderView_ = value;
    // Switching off removes a placeholder on show; switching on takes effect with the next load.
    if (!value) removePlaceholderView();
}

void VQUWebView::setResizable(bool value) {
    if (value == resizable_) return;
    resizable_ = value;
    webView_->setScalesPageToFit(value);
}

void VQUWebView::setWebViewBackgroundColor(ColorPtr color) {
    if (webViewSameColor(color, webViewBackgroundColor_)) return;
    webViewBackgroundColor_ = std::move(color);
    // With a backing view the web view must stay clear to let it show through; the colour is only
    // stored, for use when the backing goes.
    webView_->setBackgroundColor(backingView_ ? Color::clearColor() : webViewBackgroundColor_);
}

void VQUWebView::setPlaceholderBackgroundColor(ColorPtr color) {
    if (webViewSameColor(color, placeholderBackgroundColor_)) return;
    placeholderBackgroundColor_ = std::move(color);
    if (placeholderView_) placeholderView_->setBackgroundColor(backingView_ ? Color::clearColor() : placeholderBackgroundColor_);
}

void VQUWebView::setWebViewBackingColor(ColorPtr color) {
    if (webViewSameColor(color, webViewBackingColor_)) return;
    if (!color && webViewBackingColor_) {
        // Without the backing, web view and placeholder get back the colours stored for them.
        if (backingView_) backingView_->removeFromSuperview();
        backingView_.reset();
        webView_->setBackgroundColor(webViewBackgroundColor_);
        if (placeholderView_) placeholderView_->setBackgroundColor(placeholderBackgroundColor_);
    } else if (color && !webViewBackingColor_) {
        backingView_ = std::make_shared<View>(bounds());
        backingView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        backingView_->setBackgroundColor(color);
        // Index 0 puts the backing behind the web view, which is then made clear, as is a
        // placeholder on show.
        insertSubview(backingView_, 0);
        if (placeholderView_) placeholderView_->setBackgroundColor(Color::clearColor());
        webView_->setBackgroundColor(Color::clearColor());
    }
    webViewBackingColor_ = std::move(color);
}

bool VQUWebView::webViewShouldStartLoadWithRequest(WebView&, const std::optional<std::string>& url, WebViewNavigationType type) {
    const std::string address = url.value_or("");
    const std::string last = webViewLastPathComponent(address);
    // Checked before everything else, so the closing path finishes the page whatever kind of
    // navigation leads to it.
    if (last == closePath_) {
        if (auto d = delegate()) d->webViewDidFinish(*this);
        return false;
    }
    // The page's own load must pass before the ignored paths are looked at; a null list would
    // otherwise refuse the very address that was set.
    if (type == WebViewNavigationType::Other && (address == "about:blank" || (URL_ && address == *URL_))) return true;
    if (type == WebViewNavigationType::LinkClicked || type == WebViewNavigationType::Other) {
        if (!ignoredPaths_) {
            if (auto d = delegate()) d->webViewDidIgnorePathAtIndex(*this, kNotFound, url);
            return false;
        }
        // Only the last component is compared. With the list "help", "terms", a link to
        // "/a/terms/" is refused and reported with index 1.
        for (std::size_t i = 0; i < ignoredPaths_->size(); ++i)
            if ((*ignoredPaths_)[i] == last) {
                if (auto d = delegate()) d->webViewDidIgnorePathAtIndex(*this, i, url);
                return false;
            }
    }
    // While a load is under way further requests, such as those of frames, don't replace the
    // address that will be reported.
    if (loadCount_ == 0) loadingURL_ = url;
    return true;
}

void VQUWebView::webViewDidStartLoad(WebView&) {
    ++loadCount_;
    // True for navigation begun inside the page, which loadURL() and loadHTMLString() haven't
    // announced. A start during another load raises the count above 1 and stays silent.
    if (!pageLoading_ && loadCount_ == 1) {
        pageLoading_ = true;
        if (auto d = delegate()) d->webViewWillLoadURL(*this, loadingURL_, 1);
    }
}

void VQUWebView::webViewDidFinishLoad(WebView& view) {
    pageLoading_ = false;
    removePlaceholderView();
    pageTitle_ = view.stringByEvaluatingJavaScriptFromString("document.title");
    // Only the last open load reports success: after two starts the first finish sees a count of 2
    // and says nothing, the second sees 1 and reports the address. A stopped load is tested first,
    // so it fails whatever the count.
    if (loadingStopped_) {
        if (auto d = delegate()) d->webViewDidFailToLoadWithError(*this, std::nullopt);
    } else if (loadCount_ == 1) {
        if (auto d = delegate()) d->webViewDidLoadURL(*this, loadingURL_);
    }
    // A failure sets the count to 0, so a late finish must not take it below that.
    if (loadCount_ > 0) --loadCount_;
    loadingStopped_ = false;
}

void VQUWebView::webViewDidFailLoadWithError(WebView&, const Error& error) {
    pageLoading_ = false;
    // Of several loads failing together only the first is reported, since it sets the count to 0.
    if (loadCount_ >= 1)
        if (auto d = delegate()) d->webViewDidFailToLoadWithError(*this, error);
    loadCount_ = 0;
    removePlaceholderView();
    loadingURL_.reset();
    loadingStopped_ = false;
}

void VQUWebView::addPlaceHolderView() {
    // Each load gets a new placeholder, so that it picks up the current texts and colours.
    removePlaceholderView();
    if (!usePlaceholderView_) return;
    auto placeholder = std::make_shared<VQUPlaceholderView>(bounds());
    placeholder->setBackgroundColor(backingView_ ? Color::clearColor() : placeholderBackgroundColor_);
    placeholder->mainLabel()->setTextColor(Color::lightGrayColor());
    placeholder->setMainText(busyText_);
    placeholder->setSecondaryText(placeholderSecondaryText_);
    placeholder->secondaryTextLabel()->setTextColor(Color::lightGrayColor());
    placeholder->setSecondaryTextFadeInDelay(2.0);
    placeholderTap_ = std::make_shared<GestureRecognizer>(GestureKind::Tap, placeholder);
    // The view owns the recognizer, and the recognizer owns this action; a strong pointer here
    // would keep the view alive for good.
    std::weak_ptr<View> weak = weak_from_this();
    placeholderTap_->setAction([weak](GestureRecognizer& tap) {
        if (tap.state() != GestureState::Ended) return;
        if (auto self = std::static_pointer_cast<VQUWebView>(weak.lock())) self->placeholderTapAction();
    });
    placeholderView_ = placeholder;
    insertSubviewAbove(placeholder, webView_);
}

void VQUWebView::removePlaceholderView() {
    if (!placeholderView_) return;
    placeholderView_->removeFromSuperview();
    placeholderView_.reset();
    placeholderTap_.reset();
}

void VQUWebView::placeholderTapAction() {
    // A tap on the placeholder gives up waiting: the delegate hears a failure without an error, as
    // for a stopped load.
    if (auto d = delegate()) d->webViewDidFailToLoadWithError(*this, std::nullopt);
}

void VQUWebView::webViewTapAction() {
    std::weak_ptr<View> weak = weak_from_this();
    // Put off to a later turn of the main queue, so the delegate may drop the view without doing
    // so in the middle of the tap's handling. The weak pointer lets the view go in the meantime.
    DispatchQueue::main()->async([weak] {
        auto self = std::static_pointer_cast<VQUWebView>(weak.lock());
        if (!self) return;
        if (auto d = self->delegate()) d->webViewDidFinish(*self);
    });
}

void VQUWebView::updateWebViewTapRecognizer() {
    if (!tapFinishes_) {
        tapGesture_.reset();
        return;
    }
    tapGesture_ = std::make_shared<GestureRecognizer>(GestureKind::Tap, webView_);
    std::weak_ptr<View> weak = weak_from_this();
    tapGesture_->setAction([weak](GestureRecognizer& tap) {
        if (tap.state() != GestureState::Ended) return;
        if (auto self = std::static_pointer_cast<VQUWebView>(weak.lock())) self->webViewTapAction();
    });
    // As delegate the view can take part in decisions about the tap. Before a shared_ptr owns the
    // view, lock() gives null and the recognizer stays without one.
    if (auto self = weak.lock()) tapGesture_->setDelegate(std::dynamic_pointer_cast<GestureRecognizerDelegate>(self));
}
