/*
 * Stretches one web view over the row and starts its loads, skipping an address it already has.
 */
#include "Classes/cardkinds/pages/VQUWebViewCardRow.h"

#include "platform/ui/WebView.h"

VQUWebViewCardRow::VQUWebViewCardRow(std::string reuseIdentifier)
    : VQUCardRow(std::move(reuseIdentifier)), webview_(std::make_shared<platform::WebView>(platform::Rect{0, 0, 320, 100})) {
    webview_->setBackgroundColor(platform::Color::clearColor());
    webview_->setScrollEnabled(false);
    webview_->setAllowsInlineMediaPlayback(true);
    addSubview(webview_);
}

void VQUWebViewCardRow::setUrlStr(const std::optional<std::string>& url) {
    // No address leaves the current page and the remembered address as they are.
    if (!url || url == urlStr_) return;
    urlStr_ = url;
    webview_->loadRequest(*url);
}

void VQUWebViewCardRow::setHtml(const std::optional<std::string>& html) {
    if (!html) return;
    html_ = html;
    // No base address is passed, so relative links in the HTML have nothing to resolve against.
    webview_->loadHTMLString(*html, std::nullopt);
}

void VQUWebViewCardRow::layoutSubviews() {
    VQUCardRow::layoutSubviews();
    webview_->setFrame({0, 0, bounds().width(), bounds().height()});
}
