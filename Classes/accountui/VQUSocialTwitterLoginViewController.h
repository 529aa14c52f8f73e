#pragma once

#include "Classes/account/VQSocialTwitterManager.h"
#include "Classes/ui/VQViewController.h"

#include "platform/ui/WebView.h"

#include <memory>
#include <optional>
#include <string>

// The second social network's sign-in in an embedded page, for when no device account is used:
// a request token, the network's authorisation page, the PIN the network then shows, and the
// access token for it; the two token requests are the manager's. The completion runs once,
// after the screen is dismissed. Main thread only.
class VQUSocialTwitterLoginViewController : public VQViewController, public platform::WebViewDelegate {
public:
    using CompletionHandler = VQSocialTwitterManager::AccessTokenCompletion;
    // A verifier longer than this, or holding blanks or control characters, is not a PIN.
    static constexpr std::size_t kMaxVerifierLength = 64;

    static std::shared_ptr<VQUSocialTwitterLoginViewController> initWithCallbackURL(const std::string& callbackURL);
    ~VQUSocialTwitterLoginViewController() override;
    std::string className() const override { return "VQUSocialTwitterLoginViewController"; }

    const std::string& callbackURL() const { return callbackURL_; }
    const std::shared_ptr<platform::WebView>& webView() const { return webView_; }
    const std::optional<std::string>& screenName() const { return screenName_; }
    const std::optional<std::string>& accessToken() const { return accessToken_; }

    // Wraps the screen in a navigation controller with an opaque bar and presents it over the key
    // window's screens; when nothing can present it, the completion hears a cancel at once.
    void presentWithCompletionHandler(CompletionHandler completion);
    void cancel();

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillLayoutSubviews() override;
    unsigned supportedInterfaceOrientations() const override;
    int preferredInterfaceOrientationForPresentation() const { return 1; }

    bool webViewShouldStartLoad(platform::WebView& view, const platform::WebViewRequest& request,
                                platform::WebViewNavigationType type) override;
    void webViewDidStartLoad(platform::WebView&) override;
    void webViewDidFinishLoad(platform::WebView& view) override;
    void webViewDidFailLoadWithError(platform::WebView&, const platform::Error& error) override;

    // The PIN the network's page shows in its first "code" element; none when it shows none.
    static std::optional<std::string> pinFromWebView(const platform::WebView& view);

    explicit VQUSocialTwitterLoginViewController(std::string callbackURL);

private:
    void step1();
    void step2WithOAuthToken(const std::string& token);
    void step3WithOAuthToken(const std::string& token, const std::string& verifier);
    void closeWithError(std::optional<platform::Error> error);

    std::string callbackURL_;
    CompletionHandler completionHandler_;
    std::shared_ptr<platform::WebView> webView_;
    std::optional<std::string> screenName_;
    std::optional<std::string> accessToken_;
    platform::Secret accessTokenSecret_;
    bool closing_ = false;
    bool exchanging_ = false;
};
