#pragma once

#include "Classes/cards/VQUCardController.h"
#include "Classes/cards/VQUWebLinkRouting.h"
#include "platform/ui/WebView.h"

class VQFWebViewCardContentDataSource;

// The web view card: server web content in a row of its own, of the card's height. Links tapped
// (and forms submitted) inside it go to the application's link handlers and count as sponsor
// taps; the card's own address loads in place; an API hit's answer goes back to the page as a
// call of its callback. Main thread only.
class VQUWebViewCardController : public VQUCardController, public platform::WebViewDelegate {
public:
    static constexpr const char* kClassName = "VQUWebViewCardController";

    explicit VQUWebViewCardController(std::shared_ptr<VQFCardContentDataSource> content);
    std::string className() const override { return kClassName; }
    static void install();
    // The script that hands an API hit's answer to the page: the results as a JSON string.
    static std::string replyScript(const std::string& callback, long status, const std::string& results);

    std::shared_ptr<VQFWebViewCardContentDataSource> webContent() const;
    const std::string& webRowReuseId();
    const std::shared_ptr<platform::WebView>& webview() const { return webview_; }
    std::size_t heldRequestCount() const { return requests_.size(); }

    void stopCard() override;
    std::shared_ptr<VQUCardDataSource> cardDataSource() override { return shared_from_this(); }
    VQUCardDelegate* cardDelegate() override { return this; }
    std::optional<long> cardTableViewNumberOfSectionsInCardWithIdentifier(VQUCardTableView&, Card) override { return 1; }
    long cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>, Card) override { return 1; }
    const VQUCardRowClass* cardTableViewCardRowClassInSection(VQUCardTableView&, long, long, Row, Card) override;
    std::optional<std::string> cardTableViewCardSpecificRowReuseIdentifierInSection(VQUCardTableView&, long, long, Row,
                                                                                    Card) override {
        return webRowReuseId();
    }
    std::optional<double> cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row, double, Card) override;
    bool cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow&, long, long, Row, Card) override;
    bool cardTableViewDidSelectCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;

    bool webViewShouldStartLoadWithRequest(platform::WebView&, const std::optional<std::string>& url,
                                           platform::WebViewNavigationType type) override;

private:
    void answerAPIHit(const std::shared_ptr<VQUWebLinkRouting::Request>& request, long status, const std::string& results,
                      const std::string& callback);

    std::vector<std::shared_ptr<VQUWebLinkRouting::Request>> requests_;
    std::shared_ptr<platform::WebView> webview_;
    std::string webRowReuseId_;
};
