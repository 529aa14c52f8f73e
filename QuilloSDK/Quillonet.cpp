/*
 * Opens and closes the single listening screen and passes its search results to the host's
 * handler. The search starts before the screen opens, so an answer can arrive early; it is then
 * stored and delivered once opening completes. The screen pointer, the presented flag and the
 * stored answer together describe this state and are reset together when the screen has closed.
 * Callbacks look the presenter up through instance() instead of capturing it.
 */
#include "QuilloSDK/Quillonet.h"

#include "QuilloSDK/QuilloListeningViewController.h"
#include "VQQuillo/QuilloDataPartialTranscript.h"
#include "platform/foundation/SharedInstance.h"

std::shared_ptr<Quillonet> Quillonet::instance() { return platform::SharedInstance<Quillonet>::get(); }

void Quillonet::resetForTesting() { platform::SharedInstance<Quillonet>::reset(); }

// The first use of this class turns end-of-speech detection on for the shared voice search, even
// if the host had turned it off before.
Quillonet::Quillonet() { QuilloVoiceSearch::instance()->setEnableEndOfSpeechDetection(true); }

void Quillonet::presentListeningViewControllerInViewControllerFromView(
    const std::shared_ptr<platform::ViewController>& viewController, const std::shared_ptr<platform::View>& fromView,
    std::shared_ptr<QuillonetStyle> style, std::optional<platform::Dictionary> requestInfo, const std::string& endPointURL,
    ResponseHandler responseHandler) {
    // The point {0, 0} is used only if fromView is null, since a view takes precedence.
    presentListeningViewControllerInViewController(viewController, {0, 0}, fromView, std::move(style), std::move(requestInfo),
                                                   endPointURL, std::move(responseHandler));
}

void Quillonet::presentListeningViewControllerInViewControllerFromPoint(
    const std::shared_ptr<platform::ViewController>& viewController, platform::Point fromPoint,
    std::shared_ptr<QuillonetStyle> style, std::optional<platform::Dictionary> requestInfo, const std::string& endPointURL,
    ResponseHandler responseHandler) {
    presentListeningViewControllerInViewController(viewController, fromPoint, nullptr, std::move(style), std::move(requestInfo),
                                                   endPointURL, std::move(responseHandler));
}

void Quillonet::presentListeningViewControllerInViewController(const std::shared_ptr<platform::ViewController>& viewController,
                                                               platform::Point fromPoint,
                                                               const std::shared_ptr<platform::View>& fromView,
                                                               std::shared_ptr<QuillonetStyle> style,
                                                               std::optional<platform::Dictionary> requestInfo,
                                                               const std::string& endPointURL, ResponseHandler responseHandler) {
    sequence_.checkCalledOnValidSequence();
    // The pointer is set from the start of opening until closing has finished, so a second request
    // is refused during both animations too.
    if (listeningViewController_) {
        // The handler is called directly, because invokeResponseHandler would store this refusal
        // during opening and overwrite an answer already waiting for the first screen. The given
        // text replaces the standard one for code 10.
        if (responseHandler) responseHandler(QuilloVoiceSearchError(10, "already open"), {}, std::nullopt, requestInfo);
        return;
    }
    // The handler is copied here, not moved, because the opening completion below needs it as
    // well.
    auto relay = [handler = responseHandler](const std::optional<platform::Error>& error, QuilloVoiceSearchResponseType,
                                             const QuilloVoiceSearchResponse& response,
                                             const std::optional<platform::Value>& dictionary,
                                             const std::optional<platform::Dictionary>& info) {
        auto presenter = Quillonet::instance();
        // An error drops whatever response and dictionary came with it, so the host sees either an
        // error or an answer.
        if (error) return presenter->invokeResponseHandler(handler, error, {}, std::nullopt, info);
        if (std::dynamic_pointer_cast<QuilloDataPartialTranscript>(response.object)) return;
        presenter->invokeResponseHandler(handler, std::nullopt, response, dictionary, info);
    };
    listeningViewController_ =
        std::make_shared<QuilloListeningViewController>(std::move(requestInfo), endPointURL, std::move(style), relay);
    // A local reference keeps the screen alive through the calls below, even if the host's handler
    // dismisses it and the member is cleared.
    auto screen = listeningViewController_;
    // The presented flag is still false here, so an answer that comes before the opening ends is
    // held back.
    screen->startSearch();
    auto opened = [handler = std::move(responseHandler)] {
        auto presenter = Quillonet::instance();
        // This must come before the stored answer is delivered; otherwise invokeResponseHandler
        // would store it again and the host would never get it.
        presenter->presented_ = true;
        // The exchange empties the slot before the handler runs, so the answer is delivered once
        // even if the handler calls back into this class.
        if (auto held = std::exchange(presenter->responseDuringPresentation_, std::nullopt))
            presenter->invokeResponseHandler(handler, held->error, held->response, held->dictionary, held->requestInfo);
    };
    if (fromView)
        screen->presentAsOverlayInViewController(viewController, fromView, opened);
    else
        screen->presentAsOverlayInViewController(viewController, fromPoint, opened);
}

void Quillonet::invokeResponseHandler(const ResponseHandler& handler, const std::optional<platform::Error>& error,
                                      const QuilloVoiceSearchResponse& response, const std::optional<platform::Value>& dictionary,
                                      const std::optional<platform::Dictionary>& requestInfo) {
    sequence_.checkCalledOnValidSequence();
    if (!presented_) {
        // There is one slot, and the latest report wins: if two arrive while the screen opens, the
        // second replaces the first. Errors are held in the same way as answers.
        responseDuringPresentation_ = HeldResponse{error, response, dictionary, requestInfo};
        return;
    }
    if (handler) handler(error, response, dictionary, requestInfo);
}

void Quillonet::dismissListeningViewControllerAnimated(bool animated, Completion completion) {
    sequence_.checkCalledOnValidSequence();
    auto screen = listeningViewController_;
    if (!screen) {
        // The host waits on this completion to go on; it comes even when there was nothing to remove.
        if (completion) dispatch_main_queue(std::move(completion));
        return;
    }
    // The search is cancelled before the closing step, so it does not go on for as long as the
    // animation lasts.
    screen->cancelSearch();
    screen->dismissAsOverlayAnimated(animated, [completion = std::move(completion)] {
        auto presenter = Quillonet::instance();
        // The state is cleared only after the screen has left its parent, and before the host's
        // completion, so the host can open a new screen from inside that completion.
        presenter->listeningViewController_ = nullptr;
        presenter->presented_ = false;
        // An answer still waiting belongs to the closed screen; dropping it keeps it from reaching
        // the next screen's handler.
        presenter->responseDuringPresentation_.reset();
        if (completion) completion();
    });
}
