/*
 * Shows one web address or one piece of markup in a web view, and hands store links, app links and
 * calls to the page bridge to link requests instead of loading them. A factory stores the source;
 * the view is built with the web view hidden, and the first appearance starts the load. The first
 * finished load reveals the page after a short delay, while a failure before that puts a
 * placeholder up. The web view's hidden flag thus tells every later step whether a page has been
 * shown yet. Requests in flight are held in a list that is cancelled when the screen disappears or
 * is destroyed.
 */
#include "Classes/itempages/MiniBrowserController.h"

#include "Classes/Model/PeravoWebSite.h"
#include "Classes/app/VQDExternalLinkItunesLinkRequest.h"
#include "Classes/app/VQDExternalLinkRequestManager.h"
#include "Classes/app/VQDExternalLinkTwitterAPIHitLinkRequest.h"
#include "Classes/app/VQDExternalLinkVarnelloLinkRequest.h"
#include "Classes/app/VQSession.h"
#include "Classes/net/PeravoGrabber.h"
#include "Classes/pages/VQUPlaceholderView.h"
#include "Classes/ui/NSString+VQScript.h"
#include "Classes/ui/NSString+VQ_HTML.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQUActivityIndicatorView.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQULocalizedString.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/URLError.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>

using namespace platform;

namespace {

// A text shorter than the prefix is simply unequal: compare clips the range to the text's length
// and does not throw.
bool browserStartsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// Keeps empty pieces, so "a&&b" gives "a", "" and "b", and an empty text gives one empty piece.
// The result therefore has at least one element, which lets callers use back() without a check.
std::vector<std::string> browserSplit(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const auto at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return pieces;
        start = at + 1;
    }
}

// Prefers the session's own manager and falls back to the shared one when the session has none.
std::shared_ptr<VQDExternalLinkRequestManager> browserLinkRequestManager() {
    auto manager = VQSession::sharedInstance()->linkRequestManager();
    return manager ? manager : VQDExternalLinkRequestManager::sharedInstance();
}

} // namespace

// Built once, on the first call, and then shared: three hosts under two schemes, the application
// scheme and two redirect addresses make nine prefixes. The scheme is part of each entry because
// the match starts at the first character of the address.
const std::vector<std::string>& MiniBrowserController::storeAddressPrefixes() {
    // The music store, its buy and search hosts; its application's scheme; the maker's API
    // addresses that redirect to the store.
    static const std::vector<std::string> prefixes = [] {
        std::vector<std::string> list;
        for (const char* host : {"store.music.example", "buy.music.example", "search.music.example"}) {
            list.push_back(std::string("http://") + host);
            list.push_back(std::string("https://") + host);
        }
        list.push_back("itms-apps://store.music.example");
        list.push_back(std::string("http://") + PeravoGrabber::kServiceDomain + "/redirect/store");
        list.push_back(std::string("https://") + PeravoGrabber::kServiceDomain + "/redirect/store");
        return list;
    }();
    return prefixes;
}

MiniBrowserController::MiniBrowserController() {
    auto title = VQULocalizedString::localizedStringForKey("webPageTitleStringKey");
    // A lookup that gives back the key itself has no text for it; the title then stays empty, so
    // the raw key never reaches the bar.
    setTitle(title == "webPageTitleStringKey" ? std::string() : title);
    setPageName(std::string("web"));
}

std::shared_ptr<MiniBrowserController> MiniBrowserController::initWithURLStr(const std::string& urlStr) {
    auto browser = std::make_shared<MiniBrowserController>();
    browser->urlStr_ = urlStr;
    setLogPageURL(*browser, urlStr);
    browser->parseAdParametersFromURL();
    return browser;
}

// The address may be absent here, in which case issueLoad falls through to the markup branch with
// an empty document. The page title replaces the default one only when the site has both a title
// and a page title.
std::shared_ptr<MiniBrowserController> MiniBrowserController::initWithWebsite(const PeravoWebSite& site) {
    auto browser = std::make_shared<MiniBrowserController>();
    browser->urlStr_ = site.url();
    setLogPageURL(*browser, site.url());
    if (site.title() && site.pageTitle()) browser->setTitle(*site.pageTitle());
    if (site.siteId()) browser->setPageNameExtraArgs("&site_id=" + *site.siteId());
    if (browser->urlStr_) browser->parseAdParametersFromURL();
    return browser;
}

// Leaves urlStr_ unset, and that is what makes issueLoad choose the markup over an address.
std::shared_ptr<MiniBrowserController> MiniBrowserController::initWithHTMLStr(const std::string& html) {
    auto browser = std::make_shared<MiniBrowserController>();
    browser->htmlStr_ = html;
    return browser;
}

MiniBrowserController::~MiniBrowserController() {
    if (webView_) {
        // The delegate goes first, so that stopping the load cannot call back into an object being
        // destroyed. No finish or failure will then arrive to turn the network indicator off,
        // hence the explicit call below.
        webView_->setDelegate({});
        webView_->stopLoading();
        PeravoGrabber::networkActivityIndicatorVisible(false);
    }
    for (const auto& request : requests_) {
        // Detached before the cancel for the same reason: the manager may hold the request longer
        // than this object lives.
        request->setDelegate({});
        browserLinkRequestManager()->cancelRequest(request);
    }
}

// The ad parameters ride in the last query of the address, taken as they stand.
void MiniBrowserController::parseAdParametersFromURL() {
    // Without a '?' the whole address is the last piece; its parts then pass through the same name
    // checks and normally match none.
    const auto pieces = browserSplit(urlStr_.value_or(""), '?');
    for (const auto& pair : browserSplit(pieces.back(), '&')) {
        const auto parts = browserSplit(pair, '=');
        // Only an exact name=value pair counts: "adzone=top" gives two parts and is read, while
        // "adzone" gives one and "adzone=a=b" three, and both are skipped. When a name repeats,
        // the last one wins.
        if (parts.size() != 2) continue;
        if (parts[0] == "showbannerad")
            showBannerAd_ = parts[1] == "1" || parts[1] == "true" || parts[1] == "YES" || parts[1] == "yes";
        else if (parts[0] == "adzone")
            bannerAdZone_ = parts[1];
        else if (parts[0] == "campaign_id")
            campaignId_ = parts[1];
    }
}

// A zone named in the address wins; otherwise the page name serves, which the constructor sets to
// "web".
std::optional<std::string> MiniBrowserController::adZone() const {
    return bannerAdZone_.empty() ? pageName().value_or("") : bannerAdZone_;
}

VQUAdHost::Targets MiniBrowserController::adTargets() const {
    VQUAdHost::Targets targets;
    auto& defaults = UserDefaults::standardUserDefaults();
    const auto type = defaults.stringForKey("last_item_type");
    const auto id = defaults.stringForKey("last_item_id");
    // The stored type becomes the target's name and the stored id its value, so type "track" with
    // id "42" targets track=42. Either one alone means nothing and is left out.
    if (type && id && !type->empty() && !id->empty()) targets.emplace_back(*type, Value(*id));
    if (!campaignId_.empty()) targets.emplace_back("campaign_id", Value(campaignId_));
    return targets;
}

void MiniBrowserController::viewDidLoad() {
    VQViewController::viewDidLoad();
    auto content = contentView() ? contentView() : view();
    progressView_ = VQUActivityIndicatorView::activityIndicatorWithStyle(2, nullptr);
    if (!progressView_) progressView_ = std::make_shared<VQUActivityIndicatorView>();
    placeProgressView();
    content->addSubview(progressView_);
    progressView_->startAnimating();

    webView_ = std::make_shared<WebView>(content->bounds());
    webView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    webView_->setScalesPageToFit(true);
    // shared_from_this needs an object already owned by a shared_ptr, so browsers must be made
    // through the factories or make_shared, never on the stack.
    webView_->setDelegate(std::dynamic_pointer_cast<WebViewDelegate>(shared_from_this()));
    // Hidden until delayedShowWebView; the spinner added before it stays visible meanwhile.
    webView_->setHidden(true);
    webView_->setBackgroundColor(VQUIAppearanceFactory::defaultVCBackgroundColor());
    content->addSubview(webView_);

    // A title with markup cannot be drawn by the plain title text, so an attributed label takes
    // its place, sized to its own content.
    if (title().find('<') != std::string::npos) {
        auto label = std::make_shared<Label>();
        label->setAttributedText(
            vq_attributedStringFromSimpleHTMLWithBaseFont(title(), VQUIAppearanceFactory::cardSystemFontSystemPageTitle()));
        label->setTextColor(Color::whiteColor());
        label->setFrame({{0, 0}, label->sizeThatFits({0, 0})});
        navigationItem().titleView = label;
    }
}

// Centres the 30-point spinner across and puts it a third of the way down the free height: in 320
// by 480 it lands at x 145, y 150. Does nothing once the spinner has been dropped.
void MiniBrowserController::placeProgressView() {
    if (!progressView_) return;
    const auto bounds = (contentView() ? contentView() : view())->bounds();
    progressView_->setFrame({std::floor((bounds.width() - 30) * 0.5), std::floor((bounds.height() - 30) / 3), 30, 30});
}

void MiniBrowserController::viewWillLayoutSubviews() {
    VQViewController::viewWillLayoutSubviews();
    placeProgressView();
    // The page runs under the navigation bar: the web page starts below it.
    auto navigation = navigationController();
    const double top =
        navigation && !navigation->isNavigationBarHidden() ? Screen::statusBarHeight() + NavigationBar::kHeight : 0;
    const auto bounds = (contentView() ? contentView() : view())->bounds();
    // The height is what remains under the bar, 504 for a top of 64 in 568, and is held at zero
    // because a very small view would otherwise give a negative one.
    if (webView_) webView_->setFrame({0, top, bounds.width(), std::max(0.0, bounds.height() - top)});
    // The placeholder follows the web view's frame, so it too starts below the navigation bar.
    if (failureView_) failureView_->setFrame(webView_ ? webView_->frame() : bounds);
}

// The address wins over markup. Markup gets the maker's home page as its base, against which its
// relative links resolve. Needs the web view, so it must not run before viewDidLoad.
void MiniBrowserController::issueLoad() {
    if (urlStr_)
        webView_->loadRequest(*urlStr_);
    else
        webView_->loadHTMLString(htmlStr_.value_or(""), std::string(kMakerHomePage));
}

void MiniBrowserController::viewWillAppear(bool animated) {
    VQViewController::viewWillAppear(animated);
    // stopPlayingHTML5Audio replaced the page with an empty one; coming back loads the original
    // source again, not the page the user had browsed to.
    if (pageDestroyed_) {
        pageDestroyed_ = false;
        issueLoad();
    }
}

void MiniBrowserController::viewDidAppear(bool animated) {
    VQViewController::viewDidAppear(animated);
    // The first load happens once per browser, so returning from a screen pushed on top keeps the
    // page and its scroll position.
    if (hasStartedLoading_) return;
    hasStartedLoading_ = true;
    issueLoad();
}

void MiniBrowserController::viewWillDisappear(bool animated) {
    VQViewController::viewWillDisappear(animated);
    auto manager = browserLinkRequestManager();
    // Nothing started from this page may act after the user has left it, such as opening another
    // screen late.
    for (const auto& request : requests_) manager->cancelRequest(request);
    requests_.clear();
}

void MiniBrowserController::submit(const std::shared_ptr<VQDExternalLinkRequest>& request) {
    // Held before it is submitted, so that a request finishing at once is already in the list when
    // linkRequestDidFinish looks for it.
    requests_.push_back(request);
    browserLinkRequestManager()->submitRequest(request);
}

// Decides for each navigation whether the web view loads it. Returning false stops the load, and
// in the branches below a link request has then taken the address over. The order matters: the
// first match wins, and whatever matches nothing opens in the page.
bool MiniBrowserController::webViewShouldStartLoadWithRequest(WebView& view, const std::optional<std::string>& url,
                                                              WebViewNavigationType) {
    if (!url) return false;
    const std::string& address = *url;
    // The browser's own address must load here even if it would match a rule below; otherwise
    // opening it would only start a request and leave the screen on its spinner.
    if (urlStr_ && address == *urlStr_) return true;
    if (VQDExternalLinkTwitterAPIHitLinkRequest::handlingPriorityForURLStr(address) > VQDExternalLinkRequest::DoesNotHandle) {
        auto hit = std::make_shared<VQDExternalLinkTwitterAPIHitLinkRequest>(address);
        // The page that asks is the main document, not a frame inside it; markup stands at its base.
        hit->setOriginURLStr(view.currentURL() ? view.currentURL() : std::optional<std::string>(kMakerHomePage));
        // Only this kind of request reports back, because its answer has to be passed to the page.
        // The store and app requests get no delegate and stay in the list until the screen
        // disappears.
        hit->setDelegate(std::dynamic_pointer_cast<VQDExternalLinkRequestDelegate>(shared_from_this()));
        submit(hit);
        return false;
    }
    for (const auto& prefix : storeAddressPrefixes())
        if (browserStartsWith(address, prefix)) {
            auto store = std::make_shared<VQDExternalLinkItunesLinkRequest>(address);
            // Read at the moment of the tap, so a changed setting applies to the next store link
            // without a new browser.
            store->setIsInternal(UserDefaults::standardUserDefaults().boolForKey("use_inapp_itunes_browser"));
            submit(store);
            return false;
        }
    if (address == kMakerHomePage) return true;
    for (const char* scheme : {"peravo://", "varnello://", "varnello-free://", "varnello-ultrion://"})
        if (browserStartsWith(address, scheme)) {
            submit(std::make_shared<VQDExternalLinkVarnelloLinkRequest>(address));
            return false;
        }
    return true;
}

void MiniBrowserController::webViewDidStartLoad(WebView&) { PeravoGrabber::networkActivityIndicatorVisible(true); }

void MiniBrowserController::webViewDidFinishLoad(WebView& view) {
    PeravoGrabber::networkActivityIndicatorVisible(false);
    // With history behind the page, the bar's own back button would leave the browser at once; a
    // custom one steps back through the pages first. The button holds the browser weakly, since
    // the browser owns the button through its navigation item and a strong capture would keep both
    // alive.
    if (view.canGoBack()) {
        std::weak_ptr<ViewController> weak = weak_from_this();
        navigationItem().leftBarButtonItem =
            std::make_shared<BarButtonItem>(VQULocalizedString::localizedStringForKey("generalBackButtonTitleStringKey"),
                                            BarButtonItem::Style::Plain, [weak](BarButtonItem&) {
                                                if (auto self = std::static_pointer_cast<MiniBrowserController>(weak.lock()))
                                                    self->handleBackButton();
                                            });
        navigationItem().hidesBackButton = true;
    }
    if (view.isHidden()) {
        std::weak_ptr<ViewController> weak = weak_from_this();
        // The weak capture lets the browser go away during the half second. Several finished loads
        // may each queue a reveal; delayedShowWebView ignores those that come after the first.
        DispatchQueue::main()->after(0.5, [weak] {
            if (auto self = std::static_pointer_cast<MiniBrowserController>(weak.lock())) self->delayedShowWebView();
        });
    }
}

void MiniBrowserController::webViewDidFailLoadWithError(WebView& view, const Error& error) {
    PeravoGrabber::networkActivityIndicatorVisible(false);
    // A stopped load is no failure; anything else would leave the spinner turning for ever.
    if (error.domain == URLError::kDomain && error.code == URLError::Cancelled) return;
    // Once a page has been shown, a later failure leaves it on screen and no placeholder covers
    // it.
    if (view.isHidden()) showFailure(error);
}

// Takes the spinner down for good and replaces any earlier placeholder, so repeated failures do
// not stack views. Resetting the pointer is what tells placeProgressView and delayedShowWebView
// that it is gone.
void MiniBrowserController::showFailure(const Error& error) {
    if (progressView_) {
        progressView_->stopAnimating();
        progressView_->removeFromSuperview();
        progressView_.reset();
    }
    auto content = contentView() ? contentView() : view();
    if (failureView_) failureView_->removeFromSuperview();
    failureView_ = std::make_shared<VQUPlaceholderView>(content->bounds());
    failureView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    failureView_->setShowSpinner(false);
    failureView_->setSpin(false);
    failureView_->mainLabel()->setTextColor(Color::lightGrayColor());
    failureView_->secondaryTextLabel()->setTextColor(Color::lightGrayColor());
    // The error wraps in full under the address it was for; the single-line label would cut it.
    failureView_->setMainText(webView_ ? webView_->request().url : std::string());
    failureView_->setSecondaryText(error.localizedDescription());
    content->addSubview(failureView_);
}

void MiniBrowserController::delayedShowWebView() {
    // Runs its work once: the web view is not hidden again after this, so later calls end here.
    if (!webView_ || !webView_->isHidden()) return;
    if (progressView_) {
        progressView_->stopAnimating();
        progressView_->removeFromSuperview();
        progressView_.reset();
    }
    // A load that succeeds after a failure clears the placeholder, which would otherwise lie over
    // the page.
    if (failureView_) {
        failureView_->removeFromSuperview();
        failureView_.reset();
    }
    webView_->setHidden(false);
    // The picture is handed over only now, when a load has finished and the page's setImage
    // function can be expected to exist.
    if (delayedImage_) {
        const auto url = delayedImage_->count("url") ? delayedImage_->at("url") : std::string("false");
        const auto id = delayedImage_->count("id") ? delayedImage_->at("id") : std::string();
        // Both go in as string literals: neither can end the call and run as script.
        webView_->stringByEvaluatingJavaScriptFromString("setImage(" + vq_scriptStringLiteral(url) + "," +
                                                         vq_scriptStringLiteral(id) + ");");
    }
}

// Only stores the picture; delayedShowWebView sends it when the page is revealed, so this must be
// called before then. A second call replaces the first.
void MiniBrowserController::delayLoadImageUrl(const std::string& imageURL, const std::string& imageId) {
    delayedImage_ = std::map<std::string, std::string>{{"url", imageURL}, {"id", imageId}};
}

void MiniBrowserController::stopPlayingHTML5Audio() {
    if (!webView_) return;
    // The script reports through its result: anything but "true" leaves the page untouched, so
    // pages without playing audio are not reloaded on return.
    if (webView_->stringByEvaluatingJavaScriptFromString(kStopAudioScript) != "true") return;
    // Set together with the blank load below, so that viewWillAppear knows it must restore the
    // page.
    pageDestroyed_ = true;
    webView_->loadHTMLString("", std::string());
}

void MiniBrowserController::handleBackButton() {
    if (webView_ && webView_->canGoBack()) {
        webView_->goBack();
        std::weak_ptr<ViewController> weak = weak_from_this();
        // The history moves only after goBack has been taken up, so the check whether any is left
        // waits a tenth of a second.
        DispatchQueue::main()->after(0.1, [weak] {
            if (auto self = std::static_pointer_cast<MiniBrowserController>(weak.lock())) self->resetBackButton();
        });
        return;
    }
    // With no page to go back to, the button leaves the browser itself.
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void MiniBrowserController::resetBackButton() {
    // While more history remains the custom button must stay; only at the first page does the bar
    // get its own back button again.
    if (webView_ && webView_->canGoBack()) return;
    navigationItem().hidesBackButton = false;
    navigationItem().leftBarButtonItem.reset();
    navigationItem().leftBarButtonItems.clear();
}

void MiniBrowserController::linkRequestDidFinish(VQDExternalLinkRequest& request) {
    auto* hit = dynamic_cast<VQDExternalLinkTwitterAPIHitLinkRequest*>(&request);
    if (!hit) return;
    // A nonzero status is answered to the page through the callback it named, or dropped if it
    // named none. Zero means there is no answer to give, and the profile page is opened instead.
    if (hit->twitterAPIHitStatus() != 0) {
        const auto& params = hit->twitterAPIHitParams();
        const auto callback = params.find("callback");
        if (webView_ && callback != params.end())
            webView_->stringByEvaluatingJavaScriptFromString(
                bridgeReplyScript(callback->second, hit->twitterAPIHitStatus(), hit->twitterAPIHitResults()));
    } else if (webView_) {
        webView_->loadRequest(kMakerSocialProfilePage);
    }
    // Comes last, since the list may hold the final reference: after the erase neither the request
    // nor anything read from it may be used.
    std::erase_if(requests_, [hit](const auto& held) { return held.get() == hit; });
}

// The callback "cb" with status 200 gives cb(200, followed by the body as a quoted literal. The
// page therefore receives the body as text and has to parse it itself.
std::string MiniBrowserController::bridgeReplyScript(const std::string& callback, long status, const std::string& body) {
    return callback + "(" + std::to_string(status) + "," + vq_scriptStringLiteral(body) + ");";
}
