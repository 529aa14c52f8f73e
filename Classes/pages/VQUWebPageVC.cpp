/*
 * Wraps one web view as a page. Settings are kept in the page, and most setters also pass them
 * straight to the web view; loadView() hands over the stored values again, together with the two
 * texts that are only stored until then. Each appearance asks the web view to show the address or,
 * without one, the markup. In the other direction the page is the web view's delegate and passes
 * its reports on to its own delegate.
 */
#include "Classes/pages/VQUWebPageVC.h"

using namespace platform;

std::shared_ptr<VQUWebPageVC> VQUWebPageVC::init() {
    auto page = std::make_shared<VQUWebPageVC>();
    // shared_from_this() needs an owning shared_ptr, so this can't move into the constructor.
    page->webView_->setDelegate(std::dynamic_pointer_cast<VQUWebViewDelegate>(page->shared_from_this()));
    return page;
}

// The web view fills the page once the page has its size; it starts small at the origin.
VQUWebPageVC::VQUWebPageVC()
    : webView_(VQUWebView::initWithFrame({0, 0, 10, 10})), placeholderBackgroundColor_(Color::clearColor()),
      webViewBackgroundColor_(Color::clearColor()) {}

// The web view is shared through webView() and may outlive the page, so it must not keep it as
// delegate.
VQUWebPageVC::~VQUWebPageVC() { webView_->setDelegate({}); }

void VQUWebPageVC::loadView() {
    auto root = std::make_shared<View>(Rect{});
    root->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    root->setBackgroundColor(Color::clearColor());
    setView(root);
    webView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    // The busy text and the secondary text reach the web view only here; set them before the view
    // is loaded.
    webView_->setBusyText(busyText_);
    webView_->setPlaceholderSecondaryText(placeholderSecondaryText_);
    webView_->setWebViewBackgroundColor(webViewBackgroundColor_);
    webView_->setWebViewBackingColor(webViewBackingColor_);
    webView_->setPlaceholderBackgroundColor(placeholderBackgroundColor_);
    webView_->setIgnoredPaths(ignoredPaths_);
    webView_->setFrame(root->bounds());
    root->addSubview(webView_);
}

void VQUWebPageVC::viewDidLoad() {
    ViewController::viewDidLoad();
    webView_->setTapFinishes(tapFinishes_);
}

void VQUWebPageVC::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // An address takes precedence over markup. The web view ignores an address equal to its
    // current one, so coming back doesn't reload it, whereas markup is loaded anew. With neither,
    // empty markup is loaded.
    if (URL_)
        webView_->setURL(URL_);
    else
        webView_->loadHTMLStringBaseURL(HTMLString_.value_or(""), baseURL_);
}

void VQUWebPageVC::setTapFinishes(bool value) {
    tapFinishes_ = value;
    webView_->setTapFinishes(value);
}

void VQUWebPageVC::setURL(const std::optional<std::string>& url) {
    if (url == URL_) return;
    URL_ = url;
    webView_->setURL(url);
}

void VQUWebPageVC::loadHTMLStringBaseURL(const std::string& html, const std::optional<std::string>& baseURL) {
    // Both are kept because viewWillAppear() loads them again.
    HTMLString_ = html;
    baseURL_ = baseURL;
    webView_->loadHTMLStringBaseURL(html, baseURL);
}

void VQUWebPageVC::setIgnoredPaths(std::optional<std::vector<std::string>> paths) {
    // The copy must be made before the argument is moved on.
    ignoredPaths_ = paths;
    webView_->setIgnoredPaths(std::move(paths));
}

void VQUWebPageVC::setWebViewBackgroundColor(ColorPtr color) {
    webViewBackgroundColor_ = color;
    webView_->setWebViewBackgroundColor(std::move(color));
}

void VQUWebPageVC::setPlaceholderBackgroundColor(ColorPtr color) {
    placeholderBackgroundColor_ = color;
    webView_->setPlaceholderBackgroundColor(std::move(color));
}

void VQUWebPageVC::setWebViewBackingColor(ColorPtr color) {
    webViewBackingColor_ = color;
    webView_->setWebViewBackingColor(std::move(color));
}

void VQUWebPageVC::webViewWillLoadURL(VQUWebView&, const std::optional<std::string>& url, unsigned long) {
    if (auto d = delegate()) d->webPageVCWillLoadURL(*this, url);
}

void VQUWebPageVC::webViewDidLoadURL(VQUWebView&, const std::optional<std::string>& url) {
    if (auto d = delegate()) d->webPageVCDidLoadURL(*this, url);
}

void VQUWebPageVC::webViewDidFailToLoadWithError(VQUWebView&, const std::optional<Error>&) {
    // A failure ends the page just as a finish does; the error is dropped, so the page's delegate
    // can't tell the two apart.
    if (auto d = delegate()) d->webPageVCDidFinish(*this);
}

void VQUWebPageVC::webViewDidFinish(VQUWebView&) {
    if (auto d = delegate()) d->webPageVCDidFinish(*this);
}

void VQUWebPageVC::webViewDidIgnorePathAtIndex(VQUWebView&, unsigned long index, const std::optional<std::string>& url) {
    if (auto d = delegate()) d->webPageVCDidIgnorePathAtIndex(*this, index, url);
}
