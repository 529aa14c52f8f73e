#pragma once

#include "Classes/ads/VQLAdView.h"
#include "Classes/cards/VQUWebLinkRouting.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/WebView.h"

#include <memory>
#include <vector>

class PeravoBrowserContent;

// A banner a screen draws itself from its page data, without the ad server: a web page or an
// HTML snippet. Links the application's handlers take (an API hit, the store, its own links) go
// to them; any other link navigates inside the banner. An API hit answers the page through its
// callback. Main thread.
class VQLAdViewCustom : public VQLAdView, public platform::WebViewDelegate {
public:
    struct Private {};
    VQLAdViewCustom(Private, platform::Rect frame);
    ~VQLAdViewCustom() override;
    static std::shared_ptr<VQLAdViewCustom> initWithFrame(platform::Rect frame);
    std::string className() const override { return "VQLAdViewCustom"; }

    const std::shared_ptr<PeravoBrowserContent>& content() const { return content_; }
    void setContent(std::shared_ptr<PeravoBrowserContent> content);
    const std::shared_ptr<platform::WebView>& webview() const { return webview_; }
    // Requests started and not yet answered, in start order.
    const std::vector<std::shared_ptr<VQUWebLinkRouting::Request>>& requests() const { return requests_; }
    // The call that hands an API hit's answer to the page; none for a callback that is not a
    // plain script identifier.
    static std::optional<std::string> replyScript(const std::string& callback, long status, const std::string& results);

    void layoutSubviews() override;
    bool webViewShouldStartLoadWithRequest(platform::WebView& view, const std::optional<std::string>& url,
                                           platform::WebViewNavigationType type) override;

private:
    void answer(const std::shared_ptr<VQUWebLinkRouting::Request>& request, long status, const std::string& results,
                const std::string& callback);

    std::shared_ptr<PeravoBrowserContent> content_;
    std::shared_ptr<platform::WebView> webview_;
    std::vector<std::shared_ptr<VQUWebLinkRouting::Request>> requests_;
    platform::SequenceChecker sequence_;
};
