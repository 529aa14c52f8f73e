/*
 * Builds a header bar above a web view and loads the ad whenever the page is about to appear.
 * Values set before the views exist are stored and picked up by viewDidLoad or loadContent; after
 * that, several setters also update the live view. The web view asks this class whether a load may
 * start, and refused addresses and the done button are passed on to a weakly held delegate.
 */
#include "Classes/ads/VQUWebAdVC.h"

#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

using namespace platform;

VQUWebAdVC::VQUWebAdVC() : webViewBackgroundColor_(Color::clearColor()) {}

VQUWebAdVC::~VQUWebAdVC() {
    delegate_.reset();
    // The web view is shared and may outlive this controller, so it must not keep reporting to it.
    if (webView_) webView_->setDelegate({});
}

void VQUWebAdVC::loadView() {
    auto root = std::make_shared<View>(Rect(0, 0, 320, 568));
    root->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    setView(root);
}

void VQUWebAdVC::viewDidLoad() {
    headerBar_ = VQUTitledHeaderView::initWithFrame({0, 0, view()->bounds().width(), VQUTitledHeaderView::kHeight});
    headerBar_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleBottomMargin);
    // shared_from_this needs the controller to be owned by a shared_ptr before its view loads.
    headerBar_->setDelegate(std::dynamic_pointer_cast<VQUTitledHeaderViewDelegate>(shared_from_this()));
    headerBar_->setTitleText(pageTitle_);
    headerBar_->setTitleTextColor(Color::whiteColor());
    headerBar_->setLeftButtonText(doneButtonTitle_);
    auto pattern = Image::imageNamed("web-topbar-background");
    headerBar_->setBackgroundColor(pattern ? Color::colorWithPatternImage(pattern) : Color::colorWithWhite(0.15, 1));
    view()->addSubview(headerBar_);
    webView_ = std::make_shared<WebView>(view()->bounds());
    webView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    webView_->setBackgroundColor(webViewBackgroundColor_);
    // No path is let through: every link tap is refused and reported.
    webView_->setDelegate(std::dynamic_pointer_cast<WebViewDelegate>(shared_from_this()));
    view()->addSubview(webView_);
}

void VQUWebAdVC::viewWillAppear(bool) {
    updateViewFrames();
    loadContent();
}

void VQUWebAdVC::loadContent() {
    if (!webView_) return;
    // An address wins over HTML; with neither, nothing is loaded.
    if (URL_)
        webView_->loadRequest(*URL_);
    else if (HTMLString_)
        webView_->loadHTMLString(*HTMLString_, baseURL_);
}

void VQUWebAdVC::updateViewFrames() {
    if (!headerBar_ || !webView_) return;
    const Rect root = view()->bounds();
    const Size header = headerBar_->sizeThatFits({root.width(), 44});
    headerBar_->setFrame(Rect(0, 0, header.width, header.height));
    // The web view takes what the header leaves: a 44-point header in a 320 x 568 root gives it
    // 524 points from y = 44.
    webView_->setFrame(Rect(0, header.height, root.width(), root.height() - header.height));
}

void VQUWebAdVC::loadHTMLStringBaseURL(std::string html, std::optional<std::string> baseURL) {
    HTMLString_ = std::move(html);
    baseURL_ = std::move(baseURL);
    if (webView_) webView_->loadHTMLString(*HTMLString_, baseURL_);
}

void VQUWebAdVC::setURL(std::optional<std::string> url) {
    // Setting the same address again does not reload the page. Clearing the address leaves the
    // shown page alone.
    if (url == URL_) return;
    URL_ = std::move(url);
    if (webView_ && URL_) webView_->loadRequest(*URL_);
}

void VQUWebAdVC::setPageTitle(std::string title) {
    if (title == pageTitle_) return;
    pageTitle_ = std::move(title);
    if (headerBar_) headerBar_->setTitleText(pageTitle_);
}

void VQUWebAdVC::setWebViewBackgroundColor(ColorPtr color) {
    webViewBackgroundColor_ = std::move(color);
    if (webView_) webView_->setBackgroundColor(webViewBackgroundColor_);
}

bool VQUWebAdVC::webViewShouldStartLoadWithRequest(WebView&, const std::optional<std::string>& url, WebViewNavigationType type) {
    // Without an address there is nothing to report, so the load is refused silently.
    if (!url) return false;
    // The page's own load goes; everything else is a tapped link.
    if (type == WebViewNavigationType::Other && url == URL_) return true;
    if (auto d = delegate_.lock()) d->webAdVCDidIgnoreURL(*this, *url);
    return false;
}

void VQUWebAdVC::titledHeaderViewDidSelectLeftButton(VQUTitledHeaderView&) {
    if (webView_) webView_->stopLoading();
    if (auto d = delegate_.lock()) d->webAdVCDidFinish(*this);
}
