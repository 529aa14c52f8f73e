#pragma once

#include "QuilloSDK/QuilloListeningStatusView.h"
#include "QuilloSDK/QuilloSearchButton.h"
#include "QuilloSDK/QuilloViewController.h"
#include "QuilloSDK/QuilloVoiceSearch.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class Button;
}
class QuillonetStyle;
class QuilloIrisView;

// The full-screen listening overlay: an iris opens from the touched view or point over a tinted
// cover, the status panel rises and the microphone button slides into it; it starts listening
// (unless the style forbids it) and the voice query, relays every answer to its handler on the
// main queue and shows partial transcriptions; taps stop or cancel. Main thread only.
class VQ_EXPORT QuilloListeningViewController : public QuilloViewController,
                                                public QuilloListeningStatusViewDelegate,
                                                public QuilloSearchButtonDelegate {
public:
    using ResponseHandler = QuilloVoiceSearch::ResponseHandler;
    static constexpr double kOpeningDuration = 0.325;

    // What the screen asks of the voice search; the public voice search unless a test sets one.
    struct VoiceSearch {
        std::function<QuilloVoiceSearchState()> state;
        std::function<void(QuilloVoiceSearch::CompletionHandler)> startListening;
        std::function<void(const std::optional<platform::Dictionary>&, const std::string&, ResponseHandler)> startSearch;
        std::function<void()> stopSearch;
        std::function<void()> cancelSearch;
    };
    static void setVoiceSearchForTesting(std::optional<VoiceSearch> voiceSearch);

    // The look of a screen given no style: blue panel, "Speak now", white text and ring.
    static std::shared_ptr<QuillonetStyle> defaultStyle();
    // No style: the default look.
    QuilloListeningViewController(std::optional<platform::Dictionary> requestInfo, std::string endPointURL,
                                  std::shared_ptr<QuillonetStyle> style, ResponseHandler responseHandler);
    std::string className() const override { return "QuilloListeningViewController"; }

    void startSearch();
    void search();
    void cancelSearch();

    void presentFromView(const std::shared_ptr<platform::View>& view, Completion completion) override;
    void presentFromPoint(platform::Point point, Completion completion) override;
    void presentWithCompletionHandler(Completion completion);
    void dismissWithCompletionHandler(Completion completion) override;

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void listeningStatusViewDidCancel(QuilloListeningStatusView& statusView) override;
    void quilloSearchButtonDidPress(QuilloSearchButton& button) override;

    const std::shared_ptr<QuillonetStyle>& style() const { return style_; }
    bool didLayoutSubviews() const { return didLayoutSubviews_; }
    bool buttonPresented() const { return buttonPresented_; }
    bool hasResponseHandler() const { return static_cast<bool>(responseHandler_); }
    const std::shared_ptr<platform::View>& backgroundView() const { return backgroundView_; }
    const std::shared_ptr<QuilloIrisView>& irisView() const { return irisView_; }
    const std::shared_ptr<platform::View>& contentView() const { return contentView_; }
    const std::shared_ptr<platform::Button>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<QuilloListeningStatusView>& statusView() const { return statusView_; }
    const std::shared_ptr<QuilloSearchButton>& searchButton() const { return searchButton_; }

private:
    static VoiceSearch voiceSearch();
    void centerIris();
    double presentedButtonY() const;
    void setSearchButtonY(double y);

    std::shared_ptr<QuillonetStyle> style_;
    bool didLayoutSubviews_ = false;
    platform::Rect lastLayoutFrame_;
    std::weak_ptr<platform::View> presentingView_;
    platform::Point presentingPoint_;
    bool buttonPresented_ = false;
    std::optional<platform::Dictionary> requestInfo_;
    std::string endPointURL_;
    ResponseHandler responseHandler_;
    std::shared_ptr<platform::View> backgroundView_;
    std::shared_ptr<QuilloIrisView> irisView_;
    std::shared_ptr<platform::View> contentView_;
    std::shared_ptr<platform::Button> cancelButton_;
    std::shared_ptr<QuilloListeningStatusView> statusView_;
    std::shared_ptr<QuilloSearchButton> searchButton_;
};
