#include "Classes/accountui/VQUSocialTwitterLoginViewController.h"

#include "Classes/account/VQOAuth1Signer.h"
#include "Classes/account/VQSocialNetworkError.h"
#include "Classes/app/PeravoNavigationController.h"
#include "Classes/net/PeravoGrabber.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/ui/VQULocalizedString.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace {

std::string twitterLoginField(const platform::Dictionary& fields, const char* name) {
    auto found = fields.find(name);
    return found == fields.end() ? std::string() : found->second.stringValue().value_or("");
}

platform::Error twitterLoginError(long code) { return VQSocialNetworkError::errorWithCode(code); }

} // namespace

VQUSocialTwitterLoginViewController::VQUSocialTwitterLoginViewController(std::string callbackURL)
    : callbackURL_(std::move(callbackURL)) {}

std::shared_ptr<VQUSocialTwitterLoginViewController>
VQUSocialTwitterLoginViewController::initWithCallbackURL(const std::string& callbackURL) {
    return std::make_shared<VQUSocialTwitterLoginViewController>(callbackURL);
}

VQUSocialTwitterLoginViewController::~VQUSocialTwitterLoginViewController() {
    if (webView_) {
        webView_->setDelegate({});
        webView_->stopLoading();
    }
}

void VQUSocialTwitterLoginViewController::presentWithCompletionHandler(CompletionHandler completion) {
    completionHandler_ = std::move(completion);
    accessToken_.reset();
    accessTokenSecret_ = {};
    auto navigation = PeravoNavigationController::initWithRootViewController(shared_from_this());
    navigation->navigationBar()->setTranslucent(false);
    auto window = platform::Window::keyWindow();
    auto presenter = window ? window->rootViewController() : nullptr;
    // Over whatever the root already presents (the settings, a flow), as only the top one presents.
    while (presenter && presenter->presentedViewController()) presenter = presenter->presentedViewController();
    if (presenter && presenter->presentViewController(navigation, true)) return;
    if (auto refused = std::exchange(completionHandler_, nullptr))
        refused(twitterLoginError(VQSocialNetworkError::Cancelled), {}, {}, {});
}

void VQUSocialTwitterLoginViewController::viewDidLoad() {
    VQViewController::viewDidLoad();
    std::weak_ptr<VQUSocialTwitterLoginViewController> weak =
        std::static_pointer_cast<VQUSocialTwitterLoginViewController>(shared_from_this());
    navigationItem().leftBarButtonItem =
        std::make_shared<platform::BarButtonItem>(VQULocalizedString::localizedStringForKey("generalCancelButtonTitleStringKey"),
                                                  platform::BarButtonItem::Style::Plain, [weak](platform::BarButtonItem&) {
                                                      if (auto self = weak.lock()) self->cancel();
                                                  });
    setTitle(VQULocalizedString::localizedStringForKey("twitterServiceNameStringKey"));
    if (webView_) {
        webView_->setDelegate({});
        webView_->removeFromSuperview();
    }
    webView_ = std::make_shared<platform::WebView>(view()->bounds());
    webView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    webView_->setDelegate(std::static_pointer_cast<platform::WebViewDelegate>(
        std::static_pointer_cast<VQUSocialTwitterLoginViewController>(shared_from_this())));
    view()->addSubview(webView_);
}

void VQUSocialTwitterLoginViewController::viewDidAppear(bool animated) {
    VQViewController::viewDidAppear(animated);
    step1();
}

void VQUSocialTwitterLoginViewController::viewWillLayoutSubviews() {
    VQViewController::viewWillLayoutSubviews();
    // The page starts below the opaque navigation bar.
    auto navigation = navigationController();
    const double top = navigation && !navigation->isNavigationBarHidden()
                           ? platform::Screen::statusBarHeight() + platform::NavigationBar::kHeight
                           : 0;
    const auto bounds = view()->bounds();
    if (webView_) webView_->setFrame({0, top, bounds.width(), std::max(0.0, bounds.height() - top)});
}

unsigned VQUSocialTwitterLoginViewController::supportedInterfaceOrientations() const { return isPad() ? 26u : 6u; }

void VQUSocialTwitterLoginViewController::cancel() { closeWithError(twitterLoginError(VQSocialNetworkError::Cancelled)); }

void VQUSocialTwitterLoginViewController::step1() {
    std::weak_ptr<VQUSocialTwitterLoginViewController> weak =
        std::static_pointer_cast<VQUSocialTwitterLoginViewController>(shared_from_this());
    VQSocialTwitterManager::instance()->requestOAuthToken(
        [weak](std::optional<platform::Error> error, std::optional<std::string> token) {
            auto self = weak.lock();
            if (!self) return;
            if (error || !token) return self->closeWithError(error.value_or(twitterLoginError(VQSocialNetworkError::BadAnswer)));
            self->step2WithOAuthToken(*token);
        });
}

void VQUSocialTwitterLoginViewController::step2WithOAuthToken(const std::string& token) {
    std::weak_ptr<VQUSocialTwitterLoginViewController> weak =
        std::static_pointer_cast<VQUSocialTwitterLoginViewController>(shared_from_this());
    platform::DispatchQueue::main()->async([weak, token] {
        auto self = weak.lock();
        if (!self || self->closing_ || !self->webView_) return;
        self->webView_->loadRequest(VQServerHosts::socialNetworkAPIBaseURL() +
                                    "/oauth/authenticate?oauth_token=" + VQOAuth1Signer::percentEncode(token));
    });
}

bool VQUSocialTwitterLoginViewController::webViewShouldStartLoad(platform::WebView&, const platform::WebViewRequest& request,
                                                                 platform::WebViewNavigationType) {
    if (closing_) return false;
    if (VQSocialTwitterManager::parseQueryFormatString(request.body).count("cancel")) {
        cancel();
        return false;
    }
    if (!callbackURL_.empty() && request.url.rfind(callbackURL_, 0) == 0) {
        const auto question = request.url.find('?');
        const auto query = VQSocialTwitterManager::parseQueryFormatString(
            question == std::string::npos ? std::string() : request.url.substr(question + 1));
        const auto token = twitterLoginField(query, "oauth_token");
        const auto verifier = twitterLoginField(query, "oauth_verifier");
        if (!token.empty() && !verifier.empty())
            step3WithOAuthToken(token, verifier);
        else
            closeWithError(twitterLoginError(VQSocialNetworkError::BadAnswer));
        return false;
    }
    return true;
}

void VQUSocialTwitterLoginViewController::webViewDidStartLoad(platform::WebView&) {
    PeravoGrabber::networkActivityIndicatorVisible(true);
}

void VQUSocialTwitterLoginViewController::webViewDidFinishLoad(platform::WebView& view) {
    PeravoGrabber::networkActivityIndicatorVisible(false);
    // The page counts once it and its frames are all in.
    if (closing_ || exchanging_ || view.isLoading()) return;
    const auto& request = view.request();
    if (request.url.find("oauth_token") != std::string::npos || callbackURL_ != "oob") return;
    const auto token = twitterLoginField(VQSocialTwitterManager::parseQueryFormatString(request.body), "oauth_token");
    const auto pin = pinFromWebView(view);
    if (token.empty() || !pin) return closeWithError(twitterLoginError(VQSocialNetworkError::BadAnswer));
    step3WithOAuthToken(token, *pin);
}

void VQUSocialTwitterLoginViewController::webViewDidFailLoadWithError(platform::WebView&, const platform::Error& error) {
    PeravoGrabber::networkActivityIndicatorVisible(false);
    closeWithError(error);
}

std::optional<std::string> VQUSocialTwitterLoginViewController::pinFromWebView(const platform::WebView& view) {
    auto text = view.textOfElement("code", 0);
    if (!text || text->empty() || text->size() > kMaxVerifierLength) return std::nullopt;
    const bool printable = std::all_of(text->begin(), text->end(), [](unsigned char c) { return c > ' ' && c != 127; });
    return printable ? text : std::nullopt;
}

void VQUSocialTwitterLoginViewController::step3WithOAuthToken(const std::string& token, const std::string& verifier) {
    exchanging_ = true;
    std::weak_ptr<VQUSocialTwitterLoginViewController> weak =
        std::static_pointer_cast<VQUSocialTwitterLoginViewController>(shared_from_this());
    VQSocialTwitterManager::instance()->requestAccessToken(
        token, verifier,
        [weak](std::optional<platform::Error> error, std::string screenName, std::string accessToken, platform::Secret secret) {
            auto self = weak.lock();
            if (!self) return;
            if (!error) {
                self->screenName_ = std::move(screenName);
                self->accessToken_ = std::move(accessToken);
                self->accessTokenSecret_ = std::move(secret);
            }
            self->closeWithError(error);
        });
}

void VQUSocialTwitterLoginViewController::closeWithError(std::optional<platform::Error> error) {
    if (closing_) return;
    closing_ = true;
    auto self = std::static_pointer_cast<VQUSocialTwitterLoginViewController>(shared_from_this());
    platform::DispatchQueue::main()->async([self, error] {
        if (self->webView_) {
            self->webView_->setDelegate({});
            self->webView_->stopLoading();
        }
        const auto finish = [self, error] {
            auto completion = std::exchange(self->completionHandler_, nullptr);
            if (completion)
                completion(error, self->screenName_.value_or(""), self->accessToken_.value_or(""), self->accessTokenSecret_);
        };
        self->dismissViewControllerAnimated(true, finish);
    });
}
