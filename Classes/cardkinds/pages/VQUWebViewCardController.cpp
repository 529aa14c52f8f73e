/*
 * Runs a card with a single web row and decides which navigations its web view may follow.
 * Preparing the row makes the controller the web view's delegate and then hands over the page, so
 * later load requests arrive at webViewShouldStartLoadWithRequest. There the card's own address
 * loads in place, and what the user taps is offered to the shared routing. A request that is still
 * open sits in requests_ until answerAPIHit removes it or stopCard cancels it.
 */
#include "Classes/cardkinds/pages/VQUWebViewCardController.h"

#include "Classes/cardkinds/pages/VQFWebViewCardContentDataSource.h"
#include "Classes/cardkinds/pages/VQUWebViewCardRow.h"
#include "Classes/cards/PeravoBrowserContent.h"
#include "Classes/cards/VQFCardContentDataSourceRegistry.h"
#include "Classes/cards/VQUCardControllerRegistry.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/ui/NSString+VQScript.h"

#include <atomic>

namespace {

// Every web card keeps a row and web view of its own: its rows are never shared.
std::string nextWebRowReuseId() {
    // The counter is shared by the whole process and raised before use, so the first ID ends in
    // "_1" and the next in "_2".
    static std::atomic<unsigned long> counter{0};
    return std::string(VQUWebViewCardRow::kClassName) + "_" + std::to_string(++counter);
}

} // namespace

VQUWebViewCardController::VQUWebViewCardController(std::shared_ptr<VQFCardContentDataSource> content)
    : VQUCardController(std::move(content)) {}

void VQUWebViewCardController::install() {
    VQFCardContentDataSourceRegistry::registerClass(VQFWebViewCardContentDataSource::kClassName,
                                                    [] { return std::make_shared<VQFWebViewCardContentDataSource>(); });
    VQUCardControllerRegistry::registerClass(
        kClassName, [](const std::shared_ptr<VQFCardContentDataSource>& content) -> std::shared_ptr<VQUCardController> {
            // Content of another class gets no controller, since webContent would find nothing to
            // show in it.
            if (!std::dynamic_pointer_cast<VQFWebViewCardContentDataSource>(content)) return nullptr;
            return std::make_shared<VQUWebViewCardController>(content);
        });
}

std::string VQUWebViewCardController::replyScript(const std::string& callback, long status, const std::string& results) {
    // With callback cb and status 200 the script starts with cb(200, and goes on with the results
    // turned into a script literal, which keeps quotes in them from ending the string early.
    return callback + "(" + std::to_string(status) + "," + vq_scriptStringLiteral(results) + ");";
}

std::shared_ptr<VQFWebViewCardContentDataSource> VQUWebViewCardController::webContent() const {
    return std::dynamic_pointer_cast<VQFWebViewCardContentDataSource>(contentDataSource());
}

const std::string& VQUWebViewCardController::webRowReuseId() {
    // Made at the first request and then kept: a new ID on each call would keep the table from
    // finding this card's row again.
    if (webRowReuseId_.empty()) webRowReuseId_ = nextWebRowReuseId();
    return webRowReuseId_;
}

const VQUCardRowClass* VQUWebViewCardController::cardTableViewCardRowClassInSection(VQUCardTableView&, long, long, Row, Card) {
    return &cardRowClass<VQUWebViewCardRow>();
}

std::optional<double> VQUWebViewCardController::cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row, double,
                                                                                   Card) {
    const auto content = webContent();
    // A negative height counts as 0, and so does missing content.
    return double(content ? std::max<std::int64_t>(0, content->height()) : 0);
}

bool VQUWebViewCardController::cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow& row, long, long, Row, Card) {
    auto* web = dynamic_cast<VQUWebViewCardRow*>(&row);
    if (!web) return false;
    webview_ = web->webview();
    const auto content = webContent();
    const auto& page = content ? content->content() : nullptr;
    // The delegate first, so that the card's own load is asked about too.
    webview_->setDelegate(std::static_pointer_cast<VQUWebViewCardController>(shared_from_this()));
    if (page) {
        // When the page has both an address and HTML, the HTML load is issued second.
        web->setUrlStr(page->urlStr());
        web->setHtml(page->html());
    }
    return true;
}

bool VQUWebViewCardController::cardTableViewDidSelectCardRowInSection(VQUCardTableView& table, long section, long row, Row,
                                                                      Card card) {
    // The row is deselected at once, so a tap doesn't leave it selected.
    table.deselectCardRowAtIndexPath({section, row}, card, false);
    return true;
}

void VQUWebViewCardController::stopCard() {
    for (const auto& request : requests_) request->cancel();
    requests_.clear();
    if (webview_) {
        // The delegate is detached before loading stops, so that stopping can't call back into
        // this card.
        webview_->setDelegate({});
        webview_->stopLoading();
    }
    VQUCardController::stopCard();
}

bool VQUWebViewCardController::webViewShouldStartLoadWithRequest(platform::WebView&, const std::optional<std::string>& url,
                                                                 platform::WebViewNavigationType type) {
    if (!url) return false;
    const auto content = webContent();
    const auto& page = content ? content->content() : nullptr;
    // Checked before the tap test, so a tapped link to the card's own address also loads in place
    // and isn't logged as a sponsor tap.
    if (page && page->urlStr() == url) return true;
    const auto& routing = VQUWebLinkRouting::current();
    const bool tapped =
        type == platform::WebViewNavigationType::LinkClicked || type == platform::WebViewNavigationType::FormSubmitted;
    // Only what the user did reaches the handlers; a page's own navigation to a handled link is refused.
    if (!tapped) return !(routing.handles && routing.handles(*url));
    // Logged before the routing is tried, so the tap counts even when nobody takes the link and
    // the web view loads it.
    logSponsorshipTap();
    if (!routing.submit) return true;
    // The callback is built before submit returns its request, and the answer may come while
    // submit is still running. Pending carries both facts between the two places. It holds the
    // request weakly because the request may own the callback, which owns Pending, and a strong
    // pointer would close that circle.
    struct Pending {
        std::weak_ptr<VQUWebLinkRouting::Request> request;
        bool answered = false;
    };
    auto pending = std::make_shared<Pending>();
    // Held weakly, so an open request doesn't keep the card alive, and an answer that comes after
    // the card is gone is dropped.
    std::weak_ptr<VQUCardController> weak = weak_from_this();
    auto request = routing.submit(*url, page ? page->urlStr() : std::nullopt,
                                  [weak, pending](long status, const std::string& results, const std::string& callback) {
                                      pending->answered = true;
                                      if (auto self = std::static_pointer_cast<VQUWebViewCardController>(weak.lock()))
                                          self->answerAPIHit(pending->request.lock(), status, results, callback);
                                  });
    // No request means that the link wasn't taken, so the web view follows it itself.
    if (!request) return true;
    pending->request = request;
    // After an answer during submit, answerAPIHit has already run and had no request to remove.
    // Storing it now would keep it until stopCard.
    if (!pending->answered) requests_.push_back(request);
    return false;
}

void VQUWebViewCardController::answerAPIHit(const std::shared_ptr<VQUWebLinkRouting::Request>& request, long status,
                                            const std::string& results, const std::string& callback) {
    // An empty callback name means that the page gets no reply, but the request is still released
    // below.
    if (webview_ && !callback.empty()) webview_->stringByEvaluatingJavaScriptFromString(replyScript(callback, status, results));
    if (request) std::erase(requests_, request);
}
